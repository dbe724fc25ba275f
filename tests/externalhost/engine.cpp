// The graphics engine's two classes.
#include "ExternalHost.h"
#include "journal_p.h"

#include "KoGe/FramebufferObject.h"
#include "KoGe/PaintbufferObject.h"

using ExternalHost::Internal::record;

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
    // The base constructor has already run here, so the entry follows the creation of the GL
    // framebuffer.
    record("framebuffer new " + std::to_string(width) + 'x' + std::to_string(height));
}

FramebufferObject::~FramebufferObject()
{
    // The body runs before the base destructor, so the entry precedes the release of the GL
    // objects. It carries no size or handle, so deletions can be counted but not matched to their
    // creation.
    record("framebuffer delete");
}

} // namespace KoGe
