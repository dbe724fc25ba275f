#include "Vesk/Device.h"

#include "KoDi/Context.h"

#include <QtCore/QEvent>
#include <QtOpenGL/QGLContext>

#include <memory>

namespace Vesk {

namespace {

// Lowers a widget's visible flag for the length of one call.
class VisibleFlagDown
{
public:
    explicit VisibleFlagDown(QWidget *widget)
        : m_widget(widget)
        , m_wasVisible(widget->testAttribute(Qt::WA_WState_Visible))
    {
        m_widget->setAttribute(Qt::WA_WState_Visible, false);
    }
    ~VisibleFlagDown() { m_widget->setAttribute(Qt::WA_WState_Visible, m_wasVisible); }

    VisibleFlagDown(const VisibleFlagDown &) = delete;
    VisibleFlagDown &operator=(const VisibleFlagDown &) = delete;

private:
    QWidget *m_widget;
    bool m_wasVisible;
};

} // namespace

Device::Device(const QGLFormat &format, QWidget *parent, const QGLWidget *shareWidget)
    : KoGe::PaintbufferObject(format, parent, shareWidget)
{
    setAutoFillBackground(false);
    // The kernel context is created inside the widget's GL context, never the other way.
    makeCurrent();
    // A Device has no meta-object of its own, so only a run-time type test can tell one.
    const Device *shareDevice = dynamic_cast<const Device *>(shareWidget);
    // Held locally until it is current: should makeCurrent() throw, the destructor does not
    // run for a half-built Device, and the context would be lost.
    std::unique_ptr<KoDi::Context> created(new KoDi::Context(shareDevice ? shareDevice->diContext : nullptr));
    created->makeCurrent();
    diContext = created.release();
}

Device::~Device()
{
    // The kernel context must be deleted while its own widget's GL context is current,
    // whichever Device was made current last.
    if (context() != QGLContext::currentContext())
        makeCurrent();
    if (diContext) {
        delete diContext;
        diContext = nullptr;
    }
    doneCurrent();
}

KoDi::Context *Device::getDiContext() const
{
    return diContext;
}

void Device::makeContextCurrent()
{
    makeCurrent();
    diContext->makeCurrent();
}

void Device::setPresentEnabled(bool on)
{
    setAutoBufferSwap(on);
}

void Device::setUpdatesEnabled(bool on)
{
    setAutoBufferSwap(on);
    QWidget::setUpdatesEnabled(on);
}

bool Device::event(QEvent *e)
{
    if (e->type() == QEvent::UpdateRequest && paintingActive()) {
        // With the visible flag down Qt finds nothing to repaint, so a painter already
        // active on this device is not interrupted by a repaint of it.
        VisibleFlagDown flagDown(this);
        KoGe::PaintbufferObject::event(e);
        return true;
    }
    return KoGe::PaintbufferObject::event(e);
}

} // namespace Vesk
