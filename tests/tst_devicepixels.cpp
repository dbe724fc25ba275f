// What reaches the kernel at a display scale other than 1: sizes, positions and the ground
// buffers in device pixels. One program, run once per ratio (QT_SCALE_FACTOR, set by CTest);
// it finds its ratio on the screen and takes that row of the table below.
#include "Vesk/Device.h"
#include "Vesk/Scene.h"
#include "Vesk/System.h"
#include "Vesk/World.h"

#include "KoDi/Kernel.h"
#include "Standin.h"
#include "Tarvik/Quarn/Ds/Document.h"
#include "Tarvik/Quarn/Ds/System.h"
#include "VsObjDoc.h"

#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <QtGui/qopengl.h>
#include <QtGui/qpa/qplatformwindow.h>
#include <QtOpenGL/QGLFramebufferObject>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsSceneMouseEvent>
#include <QtWidgets/QGraphicsView>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Every view here is 403 by 303 logical pixels: at 1.25 and 1.5 neither length scales to a
// whole number, and rounding differs from truncation in each.
const QSize kView(403, 303);
// The press of the marker test, in view (and scene) coordinates, and the view's pan.
const QPoint kPress(101, 75);
const QPoint kPan(30, 20);

// Worked by hand for each ratio. Sizes are Qt's (QSize * qreal, to nearest); positions are
// truncated toward zero.
struct Row
{
    double ratio;
    QSize device; // kView in device pixels: the GL viewport, the drawable, the kernel window
    QPoint pressDevice; // kPress in device pixels, truncated: where the marker must land
    QSize ground; // the 1280x1024 screen's logical size back in device pixels
    // The worked press, scene (120.7, 45.2) less origin (100, 40): 120.7r - 100, 45.2r - 40.
    QPoint worked;
    // Scene (10.5, -0.5) less origin (20, 0): toward zero on both sides of it.
    QPoint signs;
    // Scene (1.5e9, -1.5e9), origin (0, 0): where the product leaves the 32-bit range.
    QPoint huge;
    // The screen factor of the change-of-screen test, the view's size after it, and kPress
    // in device pixels after it.
    double screenFactor;
    QSize changed;
    QPoint pressChanged;
};

const Row kRows[] = {
    // 403, 303; 101, 75; 1280x1024; 20.7, 5.2; -9.5, -0.5; 1.5e9, -1.5e9; then at 2: 806, 606;
    // 202, 150
    { 1.0, { 403, 303 }, { 101, 75 }, { 1280, 1024 }, { 20, 5 }, { -9, 0 }, { 1500000000, -1500000000 }, 2.0,
        { 806, 606 }, { 202, 150 } },
    // 503.75, 378.75; 126.25, 93.75; 1024x819 (819.2 rounds down) gives 1280, 1023.75;
    // 50.875, 16.5; 13.125-20, -0.625; 1.875e9, -1.875e9; then at 2.5: 1007.5, 757.5; 252.5, 187.5
    { 1.25, { 504, 379 }, { 126, 93 }, { 1280, 1024 }, { 50, 16 }, { -6, 0 }, { 1875000000, -1875000000 },
        2.0, { 1008, 758 }, { 252, 187 } },
    // 604.5, 454.5; 151.5, 112.5; 853x683 gives 1279.5, 1024.5: a row more than the screen has;
    // 81.05, 27.8; -4.25, -0.75; 2.25e9 saturates both ways; then at 3: 1209, 909; 303, 225
    { 1.5, { 605, 455 }, { 151, 112 }, { 1280, 1025 }, { 81, 27 }, { -4, 0 }, { kMax, kMin }, 2.0,
        { 1209, 909 }, { 303, 225 } },
    // 806, 606; 202, 150; 640x512; 141.4, 50.4; 1, -1; 3e9 saturates; then at 1: 403, 303; 101, 75
    { 2.0, { 806, 606 }, { 202, 150 }, { 1280, 1024 }, { 141, 50 }, { 1, -1 }, { kMax, kMin }, 0.5,
        { 403, 303 }, { 101, 75 } },
};

const Row *rowFor(double ratio)
{
    for (const Row &row : kRows) {
        if (row.ratio == ratio)
            return &row;
    }
    return nullptr;
}

const char kDocument[] = "dpi.dgn";

QVector<_VsUiEvent> handed;
void keepRecord(_VsUiEvent *event)
{
    handed << *event;
}

// The viewer's answer to a press: a marker where the record says.
void dropMarker(_VsUiEvent *event)
{
    handed << *event;
    if (event->type == 16)
        Standin::dropMarker(Standin::currentEnvironment(), event->mouse.x, event->mouse.y);
}

QStringList worldCalls()
{
    QStringList calls;
    for (const QString &line : Standin::journal()) {
        if (line.startsWith(QLatin1String("diWinResize")) || line.startsWith(QLatin1String("diEnterPaint")))
            calls << line;
    }
    return calls;
}

QString call(const char *name, const QSize &size)
{
    return QStringLiteral("%1(0,0,%2,%3)").arg(QLatin1String(name)).arg(size.width()).arg(size.height());
}

// Reads the GL viewport that Qt's paint engine set, while the scene is painted.
class ViewportProbe : public QGraphicsItem
{
public:
    QRectF boundingRect() const override { return QRectF(0, 0, 1, 1); }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        GLint v[4] = { -1, -1, -1, -1 };
        QOpenGLContext::currentContext()->functions()->glGetIntegerv(GL_VIEWPORT, v);
        viewport = QRect(v[0], v[1], v[2], v[3]);
    }
    QRect viewport;
};

// Pixels read back from GL, in GL's rows (bottom up).
struct Frame
{
    explicit Frame(const QSize &device)
        : gl(device, QImage::Format_RGBA8888)
        , size(device)
    {
    }
    // At a kernel window pixel, from its top left corner.
    QColor at(int x, int y) const { return gl.pixelColor(x, size.height() - 1 - y); }
    QColor at(const QPoint &p) const { return at(p.x(), p.y()); }
    // The far corner is the world's ground: the colour of the bottom row, which the stand-in's
    // gradient keeps the same across (x 1 is on no grid line), and not the cleared buffer.
    bool cornerIsWorld() const
    {
        const QColor corner = at(size.width() - 1, size.height() - 1);
        return corner != QColor(Qt::blue) && corner == at(1, size.height() - 1);
    }

    QImage gl;
    QSize size;
};

// One host view of the document, as the minimal host builds it, with its scene active; it
// presents nothing, so a repaint's frame stays in the back buffer for reading.
struct Host
{
    explicit Host(bool viewFirst = true)
    {
        Tarvik::Quarn::Ds::Document *document = Standin::openDocument(kDocument);
        VgOm = document->object();
        diEnvMakeCurrent(kDocument);
        device = new Vesk::Device;
        view.reset(new QGraphicsView);
        view->setViewport(device);
        view->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
        view->setFrameShape(QFrame::NoFrame);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setFixedSize(kView);
        scene.setObjectName(QString::fromLatin1(kDocument));
        // Each of the two sizes the world: the scene rectangle's change, then activation.
        if (viewFirst)
            view->setScene(&scene);
        scene.setSceneRect(QRectF(QPointF(0, 0), kView));
        probe = new ViewportProbe;
        probe->setZValue(1);
        scene.addItem(probe);
        scene.activate(true);
        if (!viewFirst)
            view->setScene(&scene);
        device->setPresentEnabled(false);
    }

    ~Host()
    {
        device->doneCurrent();
        view->setScene(nullptr);
    }

    bool show()
    {
        view->show();
        return QTest::qWaitForWindowExposed(view.get());
    }

    // A frame drawn over a cleared back buffer, as GL reads it back.
    Frame frame(const QSize &device)
    {
        device_gl()->glClearColor(0, 0, 1, 1);
        device_gl()->glClear(GL_COLOR_BUFFER_BIT);
        this->device->makeContextCurrent();
        view->viewport()->repaint();
        Frame frame(device);
        device_gl()->glReadPixels(
            0, 0, device.width(), device.height(), GL_RGBA, GL_UNSIGNED_BYTE, frame.gl.bits());
        return frame;
    }

    // The drawable's size as the window system has it: the Device's own native window.
    QSize drawableSize() const { return device->windowHandle()->handle()->geometry().size(); }

    QOpenGLFunctions *device_gl()
    {
        device->makeCurrent();
        return QOpenGLContext::currentContext()->functions();
    }

    Vesk::Scene scene;
    std::unique_ptr<QGraphicsView> view;
    Vesk::Device *device = nullptr; // the view's
    ViewportProbe *probe = nullptr; // the scene's
};

bool isDisc(const QColor &c)
{
    return c.red() == 255 && qAbs(c.green() - 140) <= 2 && qAbs(c.blue() - 25) <= 2;
}

} // namespace

class tst_DevicePixels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void worldFillsView_data();
    void worldFillsView();
    void markerUnderPointer();
    void records_data();
    void records();
    void groundBuffers();
    void screenChange();

private:
    const Row *m_row = nullptr;
};

void tst_DevicePixels::initTestCase()
{
    const double ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    m_row = rowFor(ratio);
    QVERIFY2(m_row, qPrintable(QStringLiteral("no row for ratio %1").arg(ratio)));
    // The ratio that CTest asked for, so that no entry runs another's row.
    const QByteArray asked = qgetenv("QT_SCALE_FACTOR");
    QCOMPARE(asked.isEmpty() ? 1.0 : asked.toDouble(), ratio);
}

void tst_DevicePixels::init()
{
    Standin::reset();
    handed.clear();
}

void tst_DevicePixels::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_DevicePixels::worldFillsView_data()
{
    QTest::addColumn<bool>("viewFirst");
    QTest::newRow("activated in its view") << true;
    // The minimal host's order: the world is sized before the scene has a view.
    QTest::newRow("activated, then shown") << false;
}

// The kernel's window, its paint bracket, Qt's GL viewport and the drawable are one size, and
// the world the kernel draws covers the whole frame.
void tst_DevicePixels::worldFillsView()
{
    QFETCH(bool, viewFirst);
    const QSize device = m_row->device;
    Host host(viewFirst);
    QVERIFY(host.show());
    QTRY_VERIFY(worldCalls().contains(call("diEnterPaint", device)));
    // Sized in its view, the world gives the kernel the device size at once; sized before its
    // scene had a view, with ratio 1, it gives the device size on its first paint.
    QStringList resizes { call("diWinResize", device), call("diWinResize", device) };
    if (!viewFirst && m_row->ratio != 1)
        resizes = QStringList { call("diWinResize", kView), call("diWinResize", kView),
            call("diWinResize", device) };
    QCOMPARE(worldCalls().filter(QStringLiteral("diWinResize")), resizes);
    QCOMPARE(Standin::windowSize(kDocument), device);

    Standin::clearJournal();
    const Frame frame = host.frame(device);
    QCOMPARE(worldCalls(), QStringList { call("diEnterPaint", device) });
    QCOMPARE(host.probe->viewport, QRect(QPoint(0, 0), device));
    QCOMPARE(host.drawableSize(), device);

    // The far corner is the world's; the disc, half the world's height across, at its middle.
    QVERIFY2(frame.cornerIsWorld(), qPrintable(frame.at(device.width() - 1, device.height() - 1).name()));
    const QPoint middle(device.width() / 2, device.height() / 2);
    QVERIFY2(isDisc(frame.at(middle)), qPrintable(frame.at(middle).name()));
    QVERIFY(!isDisc(frame.at(middle.x(), device.height() / 8)));
}

// A press through the view reaches the kernel at the device pixel under the pointer, so the
// marker that the host drops from the record is drawn there.
void tst_DevicePixels::markerUnderPointer()
{
    Standin::openView(kDocument, QPoint(0, 0));
    Standin::panView(kDocument, kPan.x(), kPan.y());
    Host host;
    host.scene.world()->setEventHandler(dropMarker);
    QVERIFY(host.show());

    QTest::mousePress(host.view->viewport(), Qt::LeftButton, Qt::NoModifier, kPress);
    QTest::mouseRelease(host.view->viewport(), Qt::LeftButton, Qt::NoModifier, kPress);
    const auto found = std::find_if(
        handed.cbegin(), handed.cend(), [](const _VsUiEvent &record) { return record.type == 16; });
    QVERIFY(found != handed.cend());
    const _VsUiEvent press = *found;
    QCOMPARE(QPoint(press.mouse.x, press.mouse.y), m_row->pressDevice - kPan);
    QCOMPARE(QPoint(press.mouse.sceneX, press.mouse.sceneY), kPress);

    const Frame frame = host.frame(m_row->device);
    const QPoint p = m_row->pressDevice;
    // A 9 by 9 square from p - 4 to p + 4.
    for (const QPoint &inside : { p, p + QPoint(-4, -4), p + QPoint(4, 4) })
        QCOMPARE(frame.at(inside), QColor(Qt::magenta));
    for (const QPoint &outside : { p + QPoint(-5, 0), p + QPoint(5, 0), p + QPoint(0, -5), p + QPoint(0, 5) })
        QVERIFY(frame.at(outside) != QColor(Qt::magenta));
}

void tst_DevicePixels::records_data()
{
    QTest::addColumn<QPointF>("scenePos");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QPoint>("expected");
    QTest::addColumn<QPoint>("scene");
    QTest::addColumn<QPoint>("unscaled"); // out of every view

    QTest::newRow("worked press") << QPointF(120.7, 45.2) << QPoint(100, 40) << m_row->worked
                                  << QPoint(120, 45) << QPoint(20, 5);
    QTest::newRow("toward zero") << QPointF(10.5, -0.5) << QPoint(20, 0) << m_row->signs << QPoint(10, 0)
                                 << QPoint(-9, 0);
    QTest::newRow("32-bit ends") << QPointF(1.5e9, -1.5e9) << QPoint(0, 0) << m_row->huge
                                 << QPoint(1500000000, -1500000000) << QPoint(1500000000, -1500000000);
}

// The kernel frame is in device pixels of the widget the event came through, else of the
// scene's first view; the Qt frame stays in scene coordinates. Without a view, ratio 1.
void tst_DevicePixels::records()
{
    QFETCH(QPointF, scenePos);
    QFETCH(QPoint, origin);
    QFETCH(QPoint, expected);
    QFETCH(QPoint, scene);
    QFETCH(QPoint, unscaled);

    Host host;
    host.scene.world()->setEventHandler(keepRecord);
    QVERIFY(host.show());
    Standin::setDisplayOrigin(origin.x(), origin.y());
    Vesk::World *world = host.scene.world();

    const auto press = [&](QWidget *widget) {
        QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMousePress);
        event.setWidget(widget);
        event.setScenePos(scenePos);
        event.setButton(Qt::LeftButton);
        event.setButtons(Qt::LeftButton);
        event.setModifiers(Qt::ShiftModifier);
        QGraphicsScene *itemScene = world->scene();
        itemScene->sendEvent(world, &event);
    };
    press(host.view->viewport());
    press(nullptr);
    // Out of every view: the scene coordinates less the origin, at any ratio.
    host.view->setScene(nullptr);
    press(nullptr);

    QCOMPARE(handed.size(), 3);
    const QPoint kernelFrames[3] = { expected, expected, unscaled };
    for (int i = 0; i < 3; ++i) {
        const _VsUiMouseEvent &m = handed[i].mouse;
        QCOMPARE(m.type, 16);
        QCOMPARE(QPoint(m.x, m.y), kernelFrames[i]);
        QCOMPARE(QPoint(m.sceneX, m.sceneY), scene);
        QCOMPARE(m.flags, 0x05u);
        QCOMPARE(m.button, 2);
    }
}

// init() builds the ground buffers at the screen's device pixels: the sizes that Mesa reports
// for the framebuffer objects' attachments and the two textures.
void tst_DevicePixels::groundBuffers()
{
    Host host;
    QVERIFY(host.show());
    host.device->makeCurrent();
    Vesk::System *system = Vesk::System::instance();
    system->init();
    QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
    const auto textureSize = [gl](GLuint texture) {
        GLint w = -1, h = -1;
        gl->glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        return QSize(w, h);
    };
    const auto attachedSize = [&](QGLFramebufferObject *fbo) {
        GLint name = 0;
        fbo->bind();
        gl->glGetFramebufferAttachmentParameteriv(
            GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
        fbo->release();
        return textureSize(GLuint(name));
    };
    QVERIFY(system->background() && system->foreground());
    QCOMPARE(attachedSize(system->background()), m_row->ground);
    QCOMPARE(attachedSize(system->foreground()), m_row->ground);
    QCOMPARE(textureSize(system->backgroundColorTexture()), m_row->ground);
    QCOMPARE(textureSize(system->backgroundDepthTexture()), m_row->ground);
    system->exit();
}

// Moved to a screen of another ratio, the kernel window follows at once, in the scene's
// document, and the next frame fills the view. The move is Qt's, from the screen-changed
// signal on, after a real change of the screen's factor.
void tst_DevicePixels::screenChange()
{
    Host host;
    QVERIFY(host.show());
    QTRY_VERIFY(worldCalls().contains(call("diEnterPaint", m_row->device)));
    QScreen *screen = host.view->windowHandle()->screen();
    // Another document current, as when the host works in another view.
    Tarvik::Quarn::Ds::Document *document = Tarvik::Quarn::Ds::System::instance()->document(kDocument);
    VgOm = Standin::openDocument("other.dgn")->object();
    diEnvMakeCurrent("other.dgn");
    host.scene.activate(false);

    Standin::clearJournal();
    QHighDpiScaling::setScreenFactor(screen, m_row->screenFactor);
    Q_EMIT host.view->windowHandle()->screenChanged(screen);
    QCOMPARE(Standin::journal().mid(0, 3),
        QStringList({ "diEnvMakeCurrent(dpi.dgn)", call("diWinResize", m_row->changed),
            "diEnvMakeCurrent(other.dgn)" }));
    QCOMPARE(Standin::windowSize(kDocument), m_row->changed);
    // A press before any repaint is in the new device pixels too.
    host.scene.world()->setEventHandler(keepRecord);
    Standin::setDisplayOrigin(0, 0);
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setWidget(host.view->viewport());
    press.setScenePos(kPress);
    press.setButton(Qt::LeftButton);
    host.scene.sendEvent(host.scene.world(), &press);
    QCOMPARE(handed.size(), 1);
    QCOMPARE(QPoint(handed[0].mouse.x, handed[0].mouse.y), m_row->pressChanged);

    // The window system gives the window its new device size when it is next sized.
    host.view->setFixedSize(kView + QSize(1, 1));
    host.view->setFixedSize(kView);
    diEnvMakeCurrent(kDocument);
    VgOm = document->object();
    host.scene.activate(true);
    QTRY_COMPARE(host.drawableSize(), m_row->changed);
    // The world is drawn at the new size: its disc at the middle of the new device size,
    // outside the old world's disc. Far corners are left out: here the GL buffer behind the
    // window need not grow, as it does when the window system moves a window to a screen.
    const QPoint middle(m_row->changed.width() / 2, m_row->changed.height() / 2);
    Standin::clearJournal();
    QTRY_VERIFY(isDisc(host.frame(m_row->changed).at(middle)));
    QVERIFY(worldCalls().contains(call("diEnterPaint", m_row->changed)));
    QCOMPARE(host.probe->viewport, QRect(QPoint(0, 0), m_row->changed));
    QCOMPARE(Standin::windowSize(kDocument), m_row->changed);

    QHighDpiScaling::setScreenFactor(screen, 1);
}

QTEST_MAIN(tst_DevicePixels)
#include "tst_devicepixels.moc"
