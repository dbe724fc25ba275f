// Faults injected into the host: whatever throws, the exception reaches the caller, nothing
// is half built, nothing is leaked or freed twice (ASan and LSan watch the memory, GL and the
// stand-in's counters the rest), and the next ordinary call works.

#include "glprobe.h"

#include "KoDi/Kernel.h"
#include "Standin.h"
#include "Tarvik/Quarn/Ds/Document.h"
#include "Vesk/Device.h"
#include "Vesk/Scene.h"
#include "Vesk/System.h"
#include "Vesk/World.h"
#include "VsObjDoc.h"

#include <QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsSceneHoverEvent>
#include <QtWidgets/QGraphicsSceneMouseEvent>
#include <QtWidgets/QGraphicsSceneWheelEvent>
#include <QtWidgets/QGraphicsView>

#include <memory>

namespace {

// Handlers are plain functions, so what they see and do goes through these.
struct HandlerLog
{
    QStringList calls; // "A16", "B15", ...
    Vesk::World *world = nullptr;
    QString plan;
};
HandlerLog handlerLog;

void handlerB(_VsUiEvent *event);

// Only presses and releases count: hover records depend on where the pointer happens to be.
bool isClick(const _VsUiEvent *event)
{
    return event->type == 15 || event->type == 16;
}

void handlerA(_VsUiEvent *event)
{
    if (!isClick(event))
        return;
    handlerLog.calls << QStringLiteral("A%1").arg(event->type);
    const QString &plan = handlerLog.plan;
    if (plan == QLatin1String("replace") || plan == QLatin1String("swap"))
        handlerLog.world->setEventHandler(&handlerB);
    else if (plan == QLatin1String("remove")
        || (plan == QLatin1String("remove on release") && event->type == 15))
        handlerLog.world->setEventHandler(nullptr);
}

void handlerB(_VsUiEvent *event)
{
    if (!isClick(event))
        return;
    handlerLog.calls << QStringLiteral("B%1").arg(event->type);
    if (handlerLog.plan == QLatin1String("swap"))
        handlerLog.world->setEventHandler(&handlerA);
}

// Thrown by the host's handler; its identity shows that it arrives unchanged.
struct HostError
{
    int code;
};
int throwingCalls = 0;

void throwingHandler(_VsUiEvent *event)
{
    ++throwingCalls;
    throw HostError { 1000 + event->type };
}

} // namespace

class tst_Faults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void contextConstructorThrows_data();
    void contextConstructorThrows();
    void framebufferThrowsInInit_data();
    void framebufferThrowsInInit();
    void framebufferThrowsInResize_data();
    void framebufferThrowsInResize();
    void bufferRegionCallThrows_data();
    void bufferRegionCallThrows();
    void kernelThrowsDuringSceneRectChange_data();
    void kernelThrowsDuringSceneRectChange();
    void handlerChangedFromWithinHandler_data();
    void handlerChangedFromWithinHandler();
    void throwingHandlerPassesThroughDelivery_data();
    void throwingHandlerPassesThroughDelivery();

private:
    std::unique_ptr<Vesk::Device> m_device;
};

void tst_Faults::init()
{
    Standin::reset();
}

void tst_Faults::cleanup()
{
    Vesk::System::instance()->exit();
    m_device.reset();
    handlerLog = HandlerLog();
    Standin::reset();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    QCOMPARE(Standin::liveContexts(), 0);
    QCOMPARE(Standin::liveFramebufferObjects(), 0);
}

void tst_Faults::contextConstructorThrows_data()
{
    QTest::addColumn<QString>("share");
    QTest::addColumn<QByteArray>("failing");
    QTest::newRow("no share widget") << "none" << QByteArray("KoDi::Context");
    QTest::newRow("share widget a Device") << "device" << QByteArray("KoDi::Context");
    QTest::newRow("share widget a plain QGLWidget") << "glwidget" << QByteArray("KoDi::Context");
    // The context exists by then and must not outlive the failed construction.
    QTest::newRow("making it current, no share widget") << "none" << QByteArray("KoDi::Context::makeCurrent");
    QTest::newRow("making it current, share widget a Device")
        << "device" << QByteArray("KoDi::Context::makeCurrent");
}

void tst_Faults::contextConstructorThrows()
{
    QFETCH(QString, share);
    QFETCH(QByteArray, failing);
    std::unique_ptr<QGLWidget> shareWidget;
    if (share == QLatin1String("device"))
        shareWidget = std::make_unique<Vesk::Device>(QGLFormat(), nullptr, nullptr);
    else if (share == QLatin1String("glwidget"))
        shareWidget = std::make_unique<QGLWidget>();
    const int contextsBefore = Standin::liveContexts();
    const int widgetsBefore = QApplication::allWidgets().size();

    Standin::failNext(failing.constData());
    QVERIFY_EXCEPTION_THROWN(new Vesk::Device(QGLFormat(), nullptr, shareWidget.get()), Standin::Fault);
    // No half-built Device: no kernel context, no widget left behind.
    QCOMPARE(Standin::liveContexts(), contextsBefore);
    QCOMPARE(QApplication::allWidgets().size(), widgetsBefore);

    // The fault was one-shot: the same construction now succeeds.
    Vesk::Device device(QGLFormat(), nullptr, shareWidget.get());
    QVERIFY(device.getDiContext());
    QCOMPARE(Standin::currentContext(), device.getDiContext());
    QCOMPARE(Standin::liveContexts(), contextsBefore + 1);
    auto *shareDevice = dynamic_cast<Vesk::Device *>(shareWidget.get());
    QCOMPARE(
        Standin::sharePartner(device.getDiContext()), shareDevice ? shareDevice->getDiContext() : nullptr);
}

void tst_Faults::framebufferThrowsInInit_data()
{
    QTest::addColumn<int>("skip");
    QTest::addColumn<int>("antiAlias");
    QTest::addColumn<bool>("backgroundHeld");
    QTest::newRow("background buffer, level 0") << 0 << 0 << false;
    QTest::newRow("foreground buffer, level 0") << 1 << 0 << true;
    QTest::newRow("background buffer, level 2") << 0 << 2 << false;
    QTest::newRow("foreground buffer, level 2") << 1 << 2 << true;
}

// init() leaves by the exception before the textures and the regions: a background buffer
// already made stays held, and exit() releases exactly that.
void tst_Faults::framebufferThrowsInInit()
{
    QFETCH(int, skip);
    QFETCH(int, antiAlias);
    QFETCH(bool, backgroundHeld);
    m_device = std::make_unique<Vesk::Device>(QGLFormat(), nullptr, nullptr);
    const GlProbe::Names before = GlProbe::live();
    Vesk::System *system = Vesk::System::instance();
    VgAntiAliasLevel = antiAlias;

    Standin::failNext("KoGe::FramebufferObject", skip);
    QVERIFY_EXCEPTION_THROWN(system->init(), Standin::Fault);
    QCOMPARE(system->background() != nullptr, backgroundHeld);
    QCOMPARE(system->foreground(), nullptr);
    QCOMPARE(system->backgroundColorTexture(), 0u);
    QCOMPARE(system->backgroundDepthTexture(), 0u);
    QCOMPARE(system->colorBufferHandle(), 0u);
    QCOMPARE(system->depthBufferHandle(), 0u);
    QCOMPARE(Standin::liveFramebufferObjects(), backgroundHeld ? 1 : 0);
    QCOMPARE(Standin::bufferRegionsCreated(), 0);
    // The buffer whose constructor threw took its GL objects with it.
    GlProbe::Names held;
    GlProbe::collect(system, held);
    GlProbe::Names expected = before;
    expected.textures += held.textures;
    expected.framebuffers += held.framebuffers;
    QCOMPARE(GlProbe::live().textures, expected.textures);
    QCOMPARE(GlProbe::live().framebuffers, expected.framebuffers);

    QCOMPARE(system->exit(), 0);
    QCOMPARE(system->background(), nullptr);
    QCOMPARE(Standin::liveFramebufferObjects(), 0);
    QCOMPARE(Standin::bufferRegionsDeleted(), 0);
    QCOMPARE(GlProbe::stillAlive(held).framebuffers, QSet<GLuint>());
    QCOMPARE(GlProbe::live().textures, before.textures);
    QCOMPARE(GlProbe::live().framebuffers, before.framebuffers);

    // A later init() builds everything.
    QCOMPARE(system->init(), 0);
    QVERIFY(system->background() && system->foreground());
    QCOMPARE(system->backgroundColorTexture() != 0, antiAlias < 2);
    QVERIFY(system->colorBufferHandle() && system->depthBufferHandle());
    QCOMPARE(system->exit(), 0);
    QCOMPARE(Standin::liveBufferRegions(), 0);
    QCOMPARE(GlProbe::live().textures, before.textures);
    QCOMPARE(GlProbe::live().framebuffers, before.framebuffers);
}

void tst_Faults::framebufferThrowsInResize_data()
{
    QTest::addColumn<int>("skip");
    QTest::addColumn<bool>("backgroundHeld");
    QTest::newRow("background buffer") << 0 << false;
    QTest::newRow("foreground buffer") << 1 << true;
}

// The old buffers and textures are gone before the new ones are made; the regions stay
// untouched and are released by exit().
void tst_Faults::framebufferThrowsInResize()
{
    QFETCH(int, skip);
    QFETCH(bool, backgroundHeld);
    m_device = std::make_unique<Vesk::Device>(QGLFormat(), nullptr, nullptr);
    const GlProbe::Names before = GlProbe::live();
    Vesk::System *system = Vesk::System::instance();
    QCOMPARE(system->init(), 0);
    const unsigned colorRegion = system->colorBufferHandle();
    const unsigned depthRegion = system->depthBufferHandle();
    GlProbe::Names old;
    GlProbe::collect(system, old);
    QCOMPARE(old.textures.size(), 4); // two of ours, one in each buffer
    QCOMPARE(old.framebuffers.size(), 2);

    Standin::failNext("KoGe::FramebufferObject", skip);
    QVERIFY_EXCEPTION_THROWN(system->resizeGroundBuffer(320, 200), Standin::Fault);
    const GlProbe::Names oldAlive = GlProbe::stillAlive(old);
    QCOMPARE(oldAlive.textures, QSet<GLuint>());
    QCOMPARE(oldAlive.framebuffers, QSet<GLuint>());
    QCOMPARE(system->background() != nullptr, backgroundHeld);
    if (backgroundHeld)
        QCOMPARE(system->background()->size(), QSize(320, 200));
    QCOMPARE(system->foreground(), nullptr);
    QCOMPARE(system->backgroundColorTexture(), 0u);
    QCOMPARE(system->backgroundDepthTexture(), 0u);
    QCOMPARE(system->colorBufferHandle(), colorRegion);
    QCOMPARE(system->depthBufferHandle(), depthRegion);
    QCOMPARE(Standin::liveFramebufferObjects(), backgroundHeld ? 1 : 0);

    QCOMPARE(system->exit(), 0);
    QCOMPARE(Standin::liveFramebufferObjects(), 0);
    QCOMPARE(Standin::bufferRegionsCreated(), 2);
    QCOMPARE(Standin::bufferRegionsDeleted(), 2);
    QCOMPARE(Standin::liveBufferRegions(), 0);
    QCOMPARE(GlProbe::live().textures, before.textures);
    QCOMPARE(GlProbe::live().framebuffers, before.framebuffers);

    // The next resize and init work as ever.
    system->resizeGroundBuffer(64, 32);
    QCOMPARE(system->background()->size(), QSize(64, 32));
    QVERIFY(system->backgroundColorTexture());
    QCOMPARE(system->exit(), 0);
    QCOMPARE(system->init(), 0);
    QVERIFY(system->background() && system->foreground() && system->colorBufferHandle());
}

void tst_Faults::bufferRegionCallThrows_data()
{
    QTest::addColumn<QByteArray>("failing");
    QTest::addColumn<int>("skip");
    QTest::addColumn<bool>("colorHeld");
    QTest::addColumn<bool>("depthHeld");
    QTest::newRow("init, colour region") << QByteArray("glNewBufferRegion") << 0 << false << false;
    QTest::newRow("init, depth region") << QByteArray("glNewBufferRegion") << 1 << true << false;
    QTest::newRow("exit, colour region") << QByteArray("glDeleteBufferRegion") << 0 << true << true;
    QTest::newRow("exit, depth region") << QByteArray("glDeleteBufferRegion") << 1 << false << true;
}

// A region handle is cleared only once the kernel has taken it back, so a failed release
// leaves it held for the next exit(), and a failed creation holds nothing.
void tst_Faults::bufferRegionCallThrows()
{
    QFETCH(QByteArray, failing);
    QFETCH(int, skip);
    QFETCH(bool, colorHeld);
    QFETCH(bool, depthHeld);
    m_device = std::make_unique<Vesk::Device>(QGLFormat(), nullptr, nullptr);
    const GlProbe::Names before = GlProbe::live();
    Vesk::System *system = Vesk::System::instance();
    const bool inInit = failing == "glNewBufferRegion";
    if (!inInit)
        QCOMPARE(system->init(), 0);

    Standin::failNext(failing.constData(), skip);
    if (inInit)
        QVERIFY_EXCEPTION_THROWN(system->init(), Standin::Fault);
    else
        QVERIFY_EXCEPTION_THROWN(system->exit(), Standin::Fault);
    QCOMPARE(system->colorBufferHandle() != 0, colorHeld);
    QCOMPARE(system->depthBufferHandle() != 0, depthHeld);
    QCOMPARE(Standin::liveBufferRegions(), int(colorHeld) + int(depthHeld));
    // Buffers and textures are built before the regions and released before them.
    QCOMPARE(system->background() != nullptr, inInit);
    QCOMPARE(system->backgroundColorTexture() != 0, inInit);

    QCOMPARE(system->exit(), 0);
    QCOMPARE(system->colorBufferHandle(), 0u);
    QCOMPARE(system->depthBufferHandle(), 0u);
    QCOMPARE(Standin::liveBufferRegions(), 0);
    QCOMPARE(Standin::bufferRegionsDeleted(), Standin::bufferRegionsCreated());
    QCOMPARE(Standin::liveFramebufferObjects(), 0);
    QCOMPARE(GlProbe::live().textures, before.textures);
    QCOMPARE(GlProbe::live().framebuffers, before.framebuffers);
}

void tst_Faults::kernelThrowsDuringSceneRectChange_data()
{
    QTest::addColumn<QString>("sceneName");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("previous"); // "og" or a document name
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QByteArray>("environment");

    QTest::newRow("other document current, resize throws")
        << "docA" << false << "docB"
        << "diWinResize"
        << QStringList { "diEnvMakeCurrent(docA)", "diWinResize(0,0,300,200)", "diEnvMakeCurrent(docB)" }
        << QByteArray("docB");
    QTest::newRow("own document current, resize throws")
        << "docA" << false << "docA"
        << "diWinResize"
        << QStringList { "diEnvMakeCurrent(docA)", "diWinResize(0,0,300,200)", "diEnvMakeCurrent(docA)" }
        << QByteArray("docA");
    // Restoring VgOg names no environment: the one the start made current stays.
    QTest::newRow("no document current, resize throws")
        << "docA" << false << "og"
        << "diWinResize" << QStringList { "diEnvMakeCurrent(docA)", "diWinResize(0,0,300,200)" }
        << QByteArray("docA");
    QTest::newRow("scene without document, resize throws")
        << "nowhere" << false << "docB"
        << "diWinResize" << QStringList { "diWinResize(0,0,300,200)", "diEnvMakeCurrent(docB)" }
        << QByteArray("docB");
    QTest::newRow("switch at the start throws")
        << "docA" << false << "docB"
        << "diEnvMakeCurrent" << QStringList { "diEnvMakeCurrent(docA)", "diEnvMakeCurrent(docB)" }
        << QByteArray("docB");
    QTest::newRow("active scene, resize throws")
        << "docA" << true << "docB"
        << "diWinResize" << QStringList { "diWinResize(0,0,300,200)" } << QByteArray("docB");
}

void tst_Faults::kernelThrowsDuringSceneRectChange()
{
    QFETCH(QString, sceneName);
    QFETCH(bool, active);
    QFETCH(QString, previous);
    QFETCH(QString, failing);
    QFETCH(QStringList, calls);
    QFETCH(QByteArray, environment);

    QHash<QString, Tarvik::Quarn::Ds::Document *> docs;
    docs.insert(QStringLiteral("docA"), Standin::openDocument("docA"));
    docs.insert(QStringLiteral("docB"), Standin::openDocument("docB"));
    Vesk::Scene scene;
    scene.setObjectName(sceneName);
    scene.setSceneRect(0, 0, 40, 30);
    scene.activate(active);
    const QRectF worldRect = scene.world()->boundingRect();

    VsObjDoc *const previousRecord = previous == QLatin1String("og") ? VgOg : docs.value(previous)->object();
    VgOm = previousRecord;
    if (previous != QLatin1String("og"))
        diEnvMakeCurrent(previous.toLatin1().constData());
    Standin::clearJournal();

    Standin::failNext(failing.toLatin1().constData());
    // The scene's own connection is a direct call of this slot.
    QVERIFY_EXCEPTION_THROWN(QMetaObject::invokeMethod(&scene, "onSceneRectChanged", Qt::DirectConnection,
                                 Q_ARG(QRectF, QRectF(5, 5, 300.5, 200.5))),
        Standin::Fault);
    QCOMPARE(Standin::journal(), calls);
    QCOMPARE(VgOm, previousRecord);
    QCOMPARE(Standin::currentEnvironment(), environment);
    // setBoundingRect left by the exception before it stored anything.
    QCOMPARE(scene.world()->boundingRect(), worldRect);

    // The scene still follows its rectangle afterwards.
    Standin::clearJournal();
    scene.setSceneRect(0, 0, 64, 48);
    QCOMPARE(scene.world()->boundingRect(), QRectF(0, 0, 64, 48));
    QCOMPARE(VgOm, previousRecord);
}

void tst_Faults::handlerChangedFromWithinHandler_data()
{
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QStringList>("calls");
    // Two clicks: press 16, release 15, press 16, release 15. The record in flight goes to
    // the handler that was installed when it was made; the change counts from the next one.
    QTest::newRow("replaced on the first press") << "replace" << QStringList { "A16", "B15", "B16", "B15" };
    QTest::newRow("removed on the first press") << "remove" << QStringList { "A16" };
    QTest::newRow("removed on the first release") << "remove on release" << QStringList { "A16", "A15" };
    QTest::newRow("each replaces itself by the other")
        << "swap" << QStringList { "A16", "B15", "A16", "B15" };
    QTest::newRow("left alone") << "keep" << QStringList { "A16", "A15", "A16", "A15" };
}

void tst_Faults::handlerChangedFromWithinHandler()
{
    QFETCH(QString, plan);
    QFETCH(QStringList, calls);
    Vesk::Scene scene;
    scene.setSceneRect(0, 0, 200, 150);
    scene.activate(true);
    QGraphicsView view(&scene);
    view.setFrameStyle(QFrame::NoFrame);
    view.resize(220, 170);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    handlerLog.world = scene.world();
    handlerLog.plan = plan;
    scene.world()->setEventHandler(&handlerA);
    const QPoint at = view.mapFromScene(QPointF(50, 40));
    for (int click = 0; click < 2; ++click) {
        QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    QCOMPARE(handlerLog.calls, calls);
}

void tst_Faults::throwingHandlerPassesThroughDelivery_data()
{
    QTest::addColumn<int>("eventType");
    QTest::addColumn<int>("code");
    QTest::newRow("press") << int(QEvent::GraphicsSceneMousePress) << 1016;
    QTest::newRow("double click") << int(QEvent::GraphicsSceneMouseDoubleClick) << 1017;
    QTest::newRow("wheel") << int(QEvent::GraphicsSceneWheel) << 1013;
    QTest::newRow("hover enter") << int(QEvent::GraphicsSceneHoverEnter) << 1018;
    QTest::newRow("key press") << int(QEvent::KeyPress) << 1011;
}

// The world neither catches nor translates: the host's exception leaves Qt's item delivery
// as it was thrown. Qt catches none either. Its widgets module is built without exceptions,
// so frames of QApplication::notify and the view are unwound without their clean-ups, and
// inside an event loop QEventLoop::exec warns that exceptions from event handlers are not
// supported and rethrows, ending the loop: a host must not let its handler throw.
void tst_Faults::throwingHandlerPassesThroughDelivery()
{
    QFETCH(int, eventType);
    QFETCH(int, code);
    Vesk::Scene scene;
    scene.setSceneRect(0, 0, 200, 150);
    scene.activate(true);
    Vesk::World *world = scene.world();
    world->setEventHandler(&throwingHandler);
    throwingCalls = 0;

    const auto deliver = [&](QEvent::Type t) {
        if (t == QEvent::KeyPress) {
            QKeyEvent key(t, Qt::Key_A, Qt::NoModifier, 30, 65, 0, QStringLiteral("a"));
            return scene.sendEvent(world, &key);
        }
        if (t == QEvent::GraphicsSceneWheel) {
            QGraphicsSceneWheelEvent wheel(t);
            wheel.setScenePos(QPointF(10, 10));
            wheel.setDelta(120);
            return scene.sendEvent(world, &wheel);
        }
        if (t == QEvent::GraphicsSceneHoverEnter) {
            QGraphicsSceneHoverEvent hover(t);
            return scene.sendEvent(world, &hover);
        }
        QGraphicsSceneMouseEvent mouse(t);
        mouse.setScenePos(QPointF(10, 10));
        mouse.setButton(Qt::LeftButton);
        mouse.setButtons(Qt::LeftButton);
        return scene.sendEvent(world, &mouse);
    };

    int caught = 0;
    try {
        deliver(QEvent::Type(eventType));
    } catch (const HostError &error) {
        caught = error.code;
    }
    QCOMPARE(caught, code);
    QCOMPARE(throwingCalls, 1);

    // Nothing was left half done: the handler stays installed and the next event reaches it.
    caught = 0;
    try {
        deliver(QEvent::Type(eventType));
    } catch (const HostError &error) {
        caught = error.code;
    }
    QCOMPARE(caught, code);
    QCOMPARE(throwingCalls, 2);
}

QTEST_MAIN(tst_Faults)
#include "tst_faults.moc"
