// The kernel's rendering contexts and the graphics engine's two classes.
#include "ExternalHost.h"
#include "journal_p.h"

#include "KoDi/Context.h"
#include "KoGe/FramebufferObject.h"
#include "KoGe/PaintbufferObject.h"

using ExternalHost::Internal::record;

namespace {
int nextContext = 1;
thread_local KoDi::Context *current = nullptr;
} // namespace

namespace KoDi {

Context::Context(Context *share)
    : m_share(share)
    , m_id(nextContext++)
{
    record("context new " + std::to_string(m_id) + " share " + std::to_string(share ? share->m_id : 0));
}

Context::~Context()
{
    record("context delete " + std::to_string(m_id));
    if (current == this)
        current = nullptr;
}

void Context::makeCurrent()
{
    record("context current " + std::to_string(m_id));
    current = this;
}

} // namespace KoDi

namespace KoGe {

PaintbufferObject::PaintbufferObject(const QGLFormat &format, QWidget *parent, const QGLWidget *shareWidget)
    : QGLWidget(format, parent, shareWidget)
{
}

PaintbufferObject::~PaintbufferObject() = default;

QPaintEngine *PaintbufferObject::paintEngine() const
{
    return QGLWidget::paintEngine();
}

bool PaintbufferObject::event(QEvent *e)
{
    return QGLWidget::event(e);
}

FramebufferObject::FramebufferObject(int width, int height, const QGLFramebufferObjectFormat &format)
    : QGLFramebufferObject(width, height, format)
{
    record("framebuffer new " + std::to_string(width) + 'x' + std::to_string(height));
}

FramebufferObject::~FramebufferObject()
{
    record("framebuffer delete");
}

} // namespace KoGe
