/*
 * Builds the windows, scenes and synthetic events whose cost is measured, in pairs: one side uses
 * a Vesk scene, the other plain Qt items or hand-written GL. For input, prepare or warmUp comes
 * first, then step once per event with a meter, then finish to let go of a held button. step
 * builds its events before it starts the meter, so the bracket holds the delivery alone. The GL
 * side shows paired scenes in a Vesk viewport, rebuilds framebuffers and textures by hand, and
 * reads texture sizes back from the driver. It needs a current GL context throughout.
 */
#include "Rigs.h"

#include "Vesk/Device.h"
#include "Vesk/Layer.h"
#include "Vesk/Scene.h"
#include "Vesk/System.h"
#include "Vesk/World.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtGui/QWindow>
#include <QtOpenGL/QGLFramebufferObject>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsSceneHoverEvent>
#include <QtWidgets/QGraphicsSceneMouseEvent>
#include <QtWidgets/QGraphicsSceneWheelEvent>

#include <cmath>

namespace Bench {

// noOpHandler adds one for each call, whether or not a meter is running, so a change in the count
// shows that events arrive at the world.
std::uint64_t delivered = 0;

namespace {

// It starts at the origin and gives the view its size, so a viewport position and a scene position
// are the same numbers.
const QRectF inputRect(0, 0, 640, 480);
// Two points one pixel apart, so that each step really moves the mouse. They stay distinct when
// rounded for screen positions: x becomes 101 and 102.
const QPointF pointA(100.5, 100.5);
const QPointF pointB(101.5, 100.5);

void noOpHandler(_VsUiEvent *)
{
    ++delivered;
}

// Until the window is exposed and its geometry has come back from the X server: before that
// Qt maps screen positions by another, cheaper path, which would favour one side.
void settle(QWidget *window)
{
    // Waits at most five seconds for exposure, then keeps handling events for another 200 ms. A
    // window exposed after 120 ms is left at about 320 ms; one that is never exposed is used as it
    // stands, without an error.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 5000 && !(window->windowHandle() && window->windowHandle()->isExposed()))
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    const qint64 exposed = timer.elapsed();
    while (timer.elapsed() < exposed + 200)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

BareItem::BareItem(QGraphicsItem *parent)
    : QGraphicsItem(parent)
{
    // Without hover events the item would get no moves while no button is held, and without the
    // focusable flag it could not take the key events.
    setAcceptHoverEvents(true);
    setFlags(ItemIsFocusable);
}

void BareItem::setRect(const QRectF &rect)
{
    // Has to come before the rectangle changes, because the scene still needs the old bounds to
    // update its index.
    prepareGeometryChange();
    m_rect = rect;
}

HostItem::HostItem(const QRectF &rect, QGraphicsItem *parent)
    : QGraphicsItem(parent)
    , m_rect(rect)
{
}

void HostItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->fillRect(m_rect, QColor(20, 120, 140));
}

const char *inputCaseName(InputCase c)
{
    switch (c) {
    case InputCase::HoverMove:
        return "hover-move";
    case InputCase::DragMove:
        return "drag-move";
    case InputCase::Press:
        return "press";
    case InputCase::Release:
        return "release";
    case InputCase::DoubleClick:
        return "double-click";
    case InputCase::Wheel:
        return "wheel";
    case InputCase::KeyPress:
        return "key-press";
    }
    // Reached only by a value outside the enumerators above.
    return "?";
}

// True for the cases in which a View step sends more events than it measures: a press needs a
// release after it, a release needs a press before it, and a double click needs both. Timing the
// whole step would therefore count too much.
bool inputCasePartial(InputCase c)
{
    return c == InputCase::Press || c == InputCase::Release || c == InputCase::DoubleClick;
}

InputRig::InputRig(bool world, int x)
    : m_scene(new Vesk::Scene)
    , m_view(new QGraphicsView)
{
    // The scene rectangle reaches the world through the scene's own slot; the baseline's
    // world is then emptied again.
    m_scene->setSceneRect(inputRect);
    // Created for both kinds of rig, so that the two scenes hold the same items; only the
    // rectangles decide which one is hit. The background item owns it as its parent.
    m_bare = new BareItem(m_scene->background());
    if (world) {
        m_scene->world()->setEventHandler(noOpHandler);
        m_target = m_scene->world();
    } else {
        m_scene->world()->setBoundingRect(QRectF());
        m_bare->setRect(inputRect);
        m_target = m_bare;
    }

    // Identity mapping between the viewport and the scene: no frame, no scroll bars.
    m_view->setFrameStyle(QFrame::NoFrame);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->setScene(m_scene.get());
    m_view->setGeometry(x, 0, int(inputRect.width()), int(inputRect.height()));
    m_view->show();
    // Must come after show and before the mapping below: the viewport's place on the screen is
    // settled only once the window system has answered.
    settle(m_view.get());
    // Qt hit-tests a view's mouse events at their screen position.
    m_screen = QPointF(m_view->viewport()->mapToGlobal(QPoint(0, 0)));
}

InputRig::~InputRig()
{
    // The view goes first, so that the scene it shows is still alive while it is torn down.
    m_view.reset();
    m_scene.reset();
}

// sendEvent returns only after the event has been handled, so a meter around this call covers the
// whole delivery.
void InputRig::view(QEvent *event)
{
    QApplication::sendEvent(m_view->viewport(), event);
}

// Skips the view and the scene's search for the item under the mouse, leaving little more than the
// item's own handling.
void InputRig::direct(QEvent *event)
{
    m_scene->sendEvent(m_target, event);
}

void InputRig::prepare(InputCase c, Path path)
{
    // Does nothing when the target already has the focus, so repeated calls are harmless. Both
    // paths need the focus set up.
    if (c == InputCase::KeyPress && m_scene->focusItem() != m_target) {
        // Without a window manager the window may never be activated; the scene is told
        // directly so that it hands focus to the target.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(m_scene.get(), &activate);
        m_target->setFocus();
    }
    // On the View path the scene sends moves with a held button to the item that took the press,
    // so a drag must start with one. The Direct path names its target itself and needs no press.
    if (c == InputCase::DragMove && path == Path::View) {
        QMouseEvent press(QEvent::MouseButtonPress, pointA, pointA, pointA + m_screen, Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        view(&press);
    }
}

// The 50 steps flip the position an even number of times, so the measured steps start from the
// same point as they would without a warm-up. finish is not called, which leaves a drag's button
// held for the steps that follow.
void InputRig::warmUp(InputCase c, Path path)
{
    prepare(c, path);
    Meter idle;
    for (int i = 0; i < 50; ++i)
        step(c, path, idle);
}

// The counterpart of prepare: without the release, the target would keep the mouse into the next
// case.
void InputRig::finish(InputCase c, Path path)
{
    if (c == InputCase::DragMove && path == Path::View) {
        QMouseEvent release(QEvent::MouseButtonRelease, pointA, pointA, pointA + m_screen, Qt::LeftButton,
            Qt::NoButton, Qt::NoModifier);
        view(&release);
    }
}

void InputRig::step(InputCase c, Path path, Meter &meter)
{
    // Kept between calls, so that successive steps alternate between the two points and last is
    // where the previous step was.
    m_flip = !m_flip;
    const QPointF p = m_flip ? pointA : pointB;
    const QPointF last = m_flip ? pointB : pointA;

    if (path == Path::View) {
        const QPointF g = p + m_screen;
        switch (c) {
        case InputCase::HoverMove:
        case InputCase::DragMove: {
            // The held button is all that tells a drag from a hover here. A move changes no button
            // itself, so the button argument is NoButton in both cases.
            const Qt::MouseButtons buttons = c == InputCase::DragMove ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent move(QEvent::MouseMove, p, p, g, Qt::NoButton, buttons, Qt::NoModifier);
            meter.begin();
            view(&move);
            meter.end();
            return;
        }
        case InputCase::Press:
        case InputCase::Release: {
            QMouseEvent press(
                QEvent::MouseButtonPress, p, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QMouseEvent release(
                QEvent::MouseButtonRelease, p, p, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            // Both events are sent in either case and only the bracket shifts. Press runs begin,
            // press, end, release; Release runs press, begin, release, end. The pair leaves no
            // button held for the next step.
            if (c == InputCase::Press)
                meter.begin();
            view(&press);
            if (c == InputCase::Press)
                meter.end();
            else
                meter.begin();
            view(&release);
            if (c == InputCase::Release)
                meter.end();
            return;
        }
        case InputCase::DoubleClick: {
            QMouseEvent press(
                QEvent::MouseButtonPress, p, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QMouseEvent release(
                QEvent::MouseButtonRelease, p, p, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QMouseEvent twice(
                QEvent::MouseButtonDblClick, p, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QMouseEvent again(
                QEvent::MouseButtonRelease, p, p, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            // Follows the order of a real double click: press, release, double click, release.
            // Only the third event's neighbours stay outside the meter, and the last release lets
            // go of the mouse again.
            view(&press);
            view(&release);
            meter.begin();
            view(&twice);
            meter.end();
            view(&again);
            return;
        }
        case InputCase::Wheel: {
            // Turns by the same 120 units as the Direct path's setDelta, so that both paths carry
            // the same wheel movement.
            QWheelEvent wheel(
                p, g, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            meter.begin();
            view(&wheel);
            meter.end();
            return;
        }
        case InputCase::KeyPress: {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38, 0x41, 0, QStringLiteral("a"));
            meter.begin();
            // Key events go where a window system delivers them, the focus widget: the view.
            // Sent to the viewport they would reach it only by propagation.
            QApplication::sendEvent(m_view.get(), &key);
            meter.end();
            return;
        }
        }
        return;
    }

    // Straight at the item: Qt's part is only the scene's sendEvent.
    switch (c) {
    // The scene would normally fill in the item's local position while delivering; on this path
    // nothing does, so it is set by hand. It equals the scene position, which holds for a target
    // whose coordinates coincide with the scene's.
    case InputCase::HoverMove: {
        QGraphicsSceneHoverEvent move(QEvent::GraphicsSceneHoverMove);
        move.setScenePos(p);
        move.setPos(p);
        move.setScreenPos(p.toPoint());
        move.setLastScenePos(last);
        move.setLastPos(last);
        move.setLastScreenPos(last.toPoint());
        meter.begin();
        direct(&move);
        meter.end();
        return;
    }
    case InputCase::DragMove:
    case InputCase::Press:
    case InputCase::Release:
    case InputCase::DoubleClick: {
        // The initial values describe a drag move; the branches below change them for the other
        // cases. button is the one that changed, while buttons is the state after the event, hence
        // empty for a release.
        QEvent::Type type = QEvent::GraphicsSceneMouseMove;
        Qt::MouseButton button = Qt::NoButton;
        Qt::MouseButtons buttons = Qt::LeftButton;
        if (c == InputCase::Press) {
            type = QEvent::GraphicsSceneMousePress;
            button = Qt::LeftButton;
        } else if (c == InputCase::Release) {
            type = QEvent::GraphicsSceneMouseRelease;
            button = Qt::LeftButton;
            buttons = Qt::NoButton;
        } else if (c == InputCase::DoubleClick) {
            type = QEvent::GraphicsSceneMouseDoubleClick;
            button = Qt::LeftButton;
        }
        QGraphicsSceneMouseEvent mouse(type);
        mouse.setScenePos(p);
        mouse.setPos(p);
        mouse.setScreenPos(p.toPoint());
        mouse.setLastScenePos(last);
        mouse.setLastPos(last);
        mouse.setLastScreenPos(last.toPoint());
        mouse.setButton(button);
        mouse.setButtons(buttons);
        meter.begin();
        direct(&mouse);
        meter.end();
        return;
    }
    case InputCase::Wheel: {
        QGraphicsSceneWheelEvent wheel(QEvent::GraphicsSceneWheel);
        wheel.setScenePos(p);
        wheel.setPos(p);
        wheel.setScreenPos(p.toPoint());
        wheel.setDelta(120);
        wheel.setOrientation(Qt::Vertical);
        meter.begin();
        direct(&wheel);
        meter.end();
        return;
    }
    case InputCase::KeyPress: {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38, 0x41, 0, QStringLiteral("a"));
        meter.begin();
        direct(&key);
        meter.end();
        return;
    }
    }
}

GlRig::GlRig(const QSize &size)
    : m_view(new QGraphicsView)
{
    m_device = new Vesk::Device;
    // The view takes ownership of its viewport, so m_device is a plain pointer that must not be
    // deleted separately or used after the view is gone.
    m_view->setViewport(m_device);
    m_view->setFrameStyle(QFrame::NoFrame);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->setGeometry(0, 0, size.width(), size.height());
    m_view->show();
    settle(m_view.get());
    // Done once the window has settled, so that GL calls made right after construction have a
    // context to work on.
    m_device->makeContextCurrent();
}

GlRig::~GlRig()
{
    // The scene belongs to the caller, so the view lets go of it before it is destroyed itself.
    m_view->setScene(nullptr);
}

void GlRig::show(QGraphicsScene *scene)
{
    m_view->setScene(scene);
    // Lets the updates queued by the change of scene run now, so that they do not fall into a
    // later measured repaint.
    QApplication::processEvents();
}

void GlRig::repaint()
{
    // Paints before it returns, unlike update(), which would only queue the work and leave it
    // outside a meter.
    m_device->repaint();
}

void GlRig::makeCurrent()
{
    m_device->makeContextCurrent();
}

FrameScenes::FrameScenes(const QRectF &rect)
    : ours(new Vesk::Scene)
    , plain(new QGraphicsScene)
{
    ours->setSceneRect(rect);
    ours->activate(true);
    plain->setSceneRect(rect);
    plainItem = new BareItem;
    plainItem->setRect(rect);
    // addItem hands the item to the scene; plainItem remains as a pointer for access and is valid
    // as long as the scene is.
    plain->addItem(plainItem);
}

FrameScenes::~FrameScenes() = default;

ScalingScenes::ScalingScenes(const QRectF &rect, int count)
    : ours(new Vesk::Scene)
    , plain(new QGraphicsScene)
{
    ours->setSceneRect(rect);
    ours->activate(true);
    plain->setSceneRect(rect);
    auto *bare = new BareItem;
    bare->setRect(rect);
    plain->addItem(bare);

    // A square grid of 4 x 3 items over the whole rectangle; the point halfway between the
    // first two cells of the first row is covered by the world alone.
    const int side = int(std::ceil(std::sqrt(double(count))));
    const double dx = rect.width() / side;
    const double dy = rect.height() / side;
    for (int i = 0; i < count; ++i) {
        const QRectF cell(rect.x() + (i % side) * dx, rect.y() + (i / side) * dy, 4, 3);
        // The foreground item becomes the parent and owner, so no addItem is needed here, while
        // the plain scene takes its copies directly.
        new HostItem(cell, ours->foreground());
        plain->addItem(new HostItem(cell));
    }
    // Midway between the centres of the first two items, at half their height. With a width of 640
    // and 16 items dx is 160, so x is 82, between an item ending at 4 and one starting at 160.
    // This works only while dx is greater than 4.
    gap = QPointF(rect.x() + dx / 2 + 2, rect.y() + 1.5);
}

ScalingScenes::~ScalingScenes() = default;

namespace {

constexpr GLenum kTextureCompareMode = 0x884C;
constexpr GLenum kDepthTextureMode = 0x884B;
constexpr GLenum kLuminance = 0x1909;
constexpr GLenum kClampToBorder = 0x812D;
constexpr GLenum kDepthComponent24 = 0x81A6;

} // namespace

HandGround::~HandGround()
{
    release();
}

void HandGround::release()
{
    // A context must be current even when there is nothing to free, since it is used before any
    // check. That goes for the destructor too.
    QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
    // Each name and pointer is cleared once freed, so release can run again, as it does at the
    // start of every rebuild and in the destructor.
    if (color) {
        gl->glDeleteTextures(1, &color);
        color = 0;
    }
    if (depth) {
        gl->glDeleteTextures(1, &depth);
        depth = 0;
    }
    delete background;
    background = nullptr;
    delete foreground;
    foreground = nullptr;
}

// The same objects, calls and order as the library's rebuild, with Qt's own framebuffer
// object class.
void HandGround::rebuild(int width, int height)
{
    release();
    QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
    background = new QGLFramebufferObject(width, height, QGLFramebufferObjectFormat());
    foreground = new QGLFramebufferObject(width, height, QGLFramebufferObjectFormat());
    // Stays bound through the texture setup, because the attachment calls at the end act on
    // whichever framebuffer is bound.
    background->bind();

    gl->glGenTextures(1, &color);
    gl->glBindTexture(GL_TEXTURE_2D, color);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // GL's default minifying filter expects mipmaps. With only level 0 defined, the texture would
    // be incomplete without this.
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    // A null pointer reserves the storage without uploading pixels, so the contents are undefined
    // until something is drawn.
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);

    gl->glGenTextures(1, &depth);
    gl->glBindTexture(GL_TEXTURE_2D, depth);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    // With comparison off, sampling returns the stored depth itself, and the next setting delivers
    // it as luminance.
    gl->glTexParameteri(GL_TEXTURE_2D, kTextureCompareMode, 0);
    gl->glTexParameteri(GL_TEXTURE_2D, kDepthTextureMode, kLuminance);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, kClampToBorder);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, kClampToBorder);
    gl->glTexImage2D(
        GL_TEXTURE_2D, 0, kDepthComponent24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE, nullptr);

    // Replaces the colour texture that the background object made for itself; the foreground
    // object keeps its own.
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    background->release();
}

// Asks the driver for the size and the bits it really allocated, not for the format that was
// requested. A texture name of 0 counts as no bytes.
std::int64_t textureBytes(unsigned int texture)
{
    if (!texture)
        return 0;
    // The caller's binding is saved here and put back after the queries, so that measuring leaves
    // the GL state as it was.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint width = 0, height = 0, bits = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    // Components that the format lacks report 0 bits, so one list serves colour and depth textures
    // alike.
    for (GLenum component : { GLenum(GL_TEXTURE_RED_SIZE), GLenum(GL_TEXTURE_GREEN_SIZE),
             GLenum(GL_TEXTURE_BLUE_SIZE), GLenum(GL_TEXTURE_ALPHA_SIZE), GLenum(GL_TEXTURE_DEPTH_SIZE),
             GLenum(0x88F1) /* GL_TEXTURE_STENCIL_SIZE */ }) {
        GLint size = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, component, &size);
        bits += size;
    }
    glBindTexture(GL_TEXTURE_2D, GLuint(previous));
    // Bits are rounded up to whole bytes per pixel: 24 give 3, so 640 x 480 takes 921600 bytes.
    // The width is widened first, so that the product is worked out in 64 bits.
    return std::int64_t(width) * height * ((bits + 7) / 8);
}

} // namespace Bench
