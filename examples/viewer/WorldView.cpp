#include "WorldView.h"

#include "ViewerWindow.h"

#include <Vesk/Device.h>
#include <Vesk/System.h>

#include <QtGui/QPaintEvent>

WorldView::WorldView(int index, ViewerWindow *window, Vesk::Device *shareDevice)
    : m_index(index)
    , m_window(window)
    , m_device(nullptr)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The kernel draws the whole world every time; a partial update would leave the other
    // buffer's stale pixels around it.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setFocusPolicy(Qt::StrongFocus);

    // The constructor leaves the new GL context and kernel context current.
    m_device = new Vesk::Device(QGLFormat::defaultFormat(), this, shareDevice);
    setViewport(m_device);
}

// The device goes with the view, as its child widget.
WorldView::~WorldView() = default;

void WorldView::paintEvent(QPaintEvent *event)
{
    // The kernel's bracket takes device pixels: the exposed rectangle at the viewport's
    // ratio, rounded as Qt sizes the GL drawable.
    const QRect exposed = event->rect();
    const qreal ratio = viewport()->devicePixelRatioF();
    const QRect rect(
        (QPointF(exposed.topLeft()) * ratio).toPoint(), (QSizeF(exposed.size()) * ratio).toSize());
    m_window->beginFrame(m_index, rect);
    // Qt's painter makes the GL context current on begin; the kernel needs its own context
    // current with it before the bracket opens.
    m_device->makeContextCurrent();
    Vesk::System::instance()->enterPaint(rect);
    QGraphicsView::paintEvent(event);
    Vesk::System::instance()->leavePaint(rect);
    m_window->endFrame(m_index);
}

void WorldView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    m_window->viewResized(m_index);
}

void WorldView::focusInEvent(QFocusEvent *event)
{
    m_window->activateView(m_index);
    QGraphicsView::focusInEvent(event);
}

void WorldView::mousePressEvent(QMouseEvent *event)
{
    // Activate first, so the press is reported by the scene that now is the active one.
    m_window->activateView(m_index);
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    QGraphicsView::mousePressEvent(event);
}

bool WorldView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel: {
        // The records this event makes read the origin of this view's document.
        const ViewerWindow::InputScope scope(m_window, m_index);
        return QGraphicsView::viewportEvent(event);
    }
    default:
        return QGraphicsView::viewportEvent(event);
    }
}
