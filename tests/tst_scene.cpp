/*
 * Drives Vesk::Scene against the Standin kernel and checks it by what it leaves behind: the
 * journal of kernel calls, the current environment, the record in VgOm and the rectangle of the
 * world item. A typical test opens documents, puts one in force, sets the scene up, clears the
 * journal, acts once and compares the exact list of calls. That state is global, so it is reset
 * around every test. The tests of drawing show the scene in a view on a Device and read the frame
 * back. The last ones delete the scene and its items in differing orders, ending with a helper
 * program that does so at exit.
 */
#include <Vesk/Device.h>
#include <Vesk/Layer.h>
#include <Vesk/Scene.h>
#include <Vesk/World.h>

#include "KoDi/Kernel.h"
#include "Standin.h"
#include "Tarvik/Quarn/Ds/Document.h"
#include "VsObjDoc.h"

#include <QtCore/QProcess>
#include <QtTest>
#include <QtWidgets/QGraphicsRectItem>
#include <QtWidgets/QGraphicsView>

#include <cstring>
#include <new>

namespace Ds = Tarvik::Quarn::Ds;

namespace {

// Reaches the two protected passes, as Qt's painting does.
class PassScene : public Vesk::Scene
{
public:
    using Vesk::Scene::drawBackground;
    using Vesk::Scene::drawForeground;
};

// Counts its own destruction.
class TrackedItem : public QGraphicsRectItem
{
public:
    using QGraphicsRectItem::QGraphicsRectItem;
    // The count is static and runs on from test to test, so a test zeroes it after building its
    // items and before the deletion it watches.
    ~TrackedItem() override { ++destroyed; }
    static int destroyed;
};
int TrackedItem::destroyed = 0;

// A view of `scene` whose viewport is a Device, without a frame or scroll bars, shown.
struct DeviceView
{
    // The view takes ownership of the Device through setViewport, so nothing here deletes it and
    // the pointer is good only while the view keeps that viewport.
    explicit DeviceView(QGraphicsScene *scene, const QSize &size = QSize(320, 240))
        : view(scene)
        , device(new Vesk::Device)
    {
        view.setViewport(device);
        // A frame or scroll bars would take pixels from the viewport. Without them a 200x150 view
        // over a 200x150 scene rectangle shows one scene unit per pixel, which the expected paint
        // rectangles and the pixel positions rely on.
        view.setFrameStyle(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(size);
        view.show();
    }

    QGraphicsView view;
    Vesk::Device *device;
};

// A scene built in storage the test owns. Once destroyed, the storage is filled with a pattern:
// anything that still writes to the dead scene breaks it, with or without a sanitizer.
class SceneInStorage
{
public:
    // The scene member is declared, and so initialised, before m_bytes. This works because the
    // array has no initialiser: one on m_bytes would run after the scene is built and overwrite
    // it.
    SceneInStorage()
        : scene(new (m_bytes) Vesk::Scene)
    {
    }
    // Covers a test that stops before destroy(). After destroy() the pointer is null and the
    // destructor is not run a second time.
    ~SceneInStorage()
    {
        if (scene)
            scene->~Scene();
    }
    // A copy would duplicate the bytes of a live QObject and keep a pointer into the other
    // object's storage.
    SceneInStorage(const SceneInStorage &) = delete;
    SceneInStorage &operator=(const SceneInStorage &) = delete;

    // Call it once, while the scene is alive. The fill comes last because the scene's destructor
    // itself writes to these bytes. Pointers to the scene kept by a test dangle from here on.
    void destroy()
    {
        scene->~Scene();
        scene = nullptr;
        std::memset(m_bytes, kPattern, sizeof m_bytes);
    }

    // The offset of the first byte written since destroy(), or -1.
    int firstWritten() const
    {
        // A null pointer stored at offset 16 of the dead scene, for example, turns that byte from
        // 0xa5 to 0 and gives 16.
        for (int i = 0; i < int(sizeof m_bytes); ++i) {
            if (m_bytes[i] != kPattern)
                return i;
        }
        return -1;
    }

    Vesk::Scene *scene;

private:
    // Neither 0 nor 1, so a pointer nulled or a bool set in the dead scene changes the bytes.
    static constexpr unsigned char kPattern = 0xa5;
    // Placement new needs storage aligned for the scene; a plain byte array promises an alignment
    // of 1 only.
    alignas(Vesk::Scene) unsigned char m_bytes[sizeof(Vesk::Scene)];
};

// Scans row by row and stops at the first match. An empty image has none.
bool hasPixel(const QImage &image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The mask drops the alpha byte: 0xffff0000 and 0x00ff0000 both count as red, whatever
            // alpha the frame was read back with.
            if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff))
                return true;
        }
    }
    return false;
}

} // namespace

// Qt Test runs the slots in the order declared here. A slot ending in _data fills the table for
// the test of the same name, which then runs once per row, with init and cleanup around each row.
class tst_Scene : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void construction();
    void hostItemsStackWithTheirLayer();
    void destructionDeletesItemsWithoutHostCall();
    void activate_data();
    void activate();
    void groundPasses_data();
    void groundPasses();
    void renderThroughView_data();
    void renderThroughView();
    void sceneRectChange_data();
    void sceneRectChange();
    void sceneRectChangeThrows();
    void growingSceneRect();
    void resizeWithoutDocumentLeavesActiveWindow();
    void metaObject();
    void itemsDeletedByTheHost_data();
    void itemsDeletedByTheHost();
    void itemsOutliveTheirScene_data();
    void itemsOutliveTheirScene();
    void itemsDeletedAtExit_data();
    void itemsDeletedAtExit();
};

void tst_Scene::init()
{
    Standin::reset();
}

// The reset comes first because a failing QVERIFY returns at once, and the next test must not
// inherit documents or journal entries.
void tst_Scene::cleanup()
{
    Standin::reset();
    // A view still alive here would go on painting its scene into the next test's journal.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_Scene::construction()
{
    Vesk::Scene scene;

    QVERIFY(!scene.isActive());
    QCOMPARE(scene.itemIndexMethod(), QGraphicsScene::NoIndex);
    QVERIFY(scene.background());
    QVERIFY(scene.foreground());
    QVERIFY(scene.background() != scene.foreground());
    QVERIFY(!scene.background()->parentItem());
    QVERIFY(!scene.foreground()->parentItem());
    // The world hangs under the background layer: it is painted with that layer and is deleted
    // with it, which the deletion tests below count on.
    QCOMPARE(scene.world()->parentItem(), static_cast<QGraphicsItem *>(scene.background()));
    // Both layers have the same Z, so Qt stacks them by insertion order. The foreground is on top
    // only because it is added after the background.
    QCOMPARE(scene.background()->zValue(), 0.0);
    QCOMPARE(scene.foreground()->zValue(), 0.0);

    const QList<QGraphicsItem *> items = scene.items();
    QCOMPARE(items.size(), 3);
    QVERIFY(items.contains(scene.background()));
    QVERIFY(items.contains(scene.foreground()));
    QVERIFY(items.contains(scene.world()));
    // The world has no extent until a scene rectangle or an activation gives it one, so building a
    // scene sizes no kernel window.
    QCOMPARE(scene.world()->boundingRect(), QRectF());
    QCOMPARE(Standin::journal(), QStringList());
}

// With no index Qt lists items in insertion order; a hit test shows the stacking.
void tst_Scene::hostItemsStackWithTheirLayer()
{
    Vesk::Scene scene;
    scene.setSceneRect(0, 0, 100, 100);
    scene.activate(true);
    auto *overlay = new QGraphicsRectItem(0, 0, 10, 10, scene.foreground());
    auto *underlay = new QGraphicsRectItem(0, 0, 10, 10, scene.background());
    // Even a high Z keeps a background child under the foreground layer's children.
    underlay->setZValue(100);

    // A hit test lists the topmost item first. Z orders siblings only: the underlay's 100 puts it
    // over the world, its sibling, while the overlay wins through its parent layer. The layers
    // have empty bounds and so never show up.
    const QList<QGraphicsItem *> expected { overlay, underlay, scene.world() };
    QCOMPARE(scene.items(QPointF(5, 5)), expected);
    QCOMPARE(scene.items(QPointF(50, 50)), QList<QGraphicsItem *> { scene.world() });
}

void tst_Scene::destructionDeletesItemsWithoutHostCall()
{
    Ds::Document *doc = Standin::openDocument("alpha");
    auto *scene = new Vesk::Scene;
    scene->setObjectName("alpha");
    scene->setSceneRect(0, 0, 100, 100);
    // Activation resizes the kernel's window, so the journal is cleared further down, after the
    // setup. The scene is active and named after an open document, so that a call made while it is
    // torn down would have a document to go to.
    scene->activate(true);
    new TrackedItem(scene->background());
    new TrackedItem(scene->foreground());
    VgOm = doc->object();
    Standin::clearJournal();
    TrackedItem::destroyed = 0;

    delete scene;
    QCOMPARE(TrackedItem::destroyed, 2);
    QCOMPARE(Standin::journal(), QStringList());
    // Destruction must not touch the current record either, though it is that of the scene's own
    // document.
    QCOMPARE(VgOm, doc->object());
}

void tst_Scene::activate_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("no document") << QString();
    // A document scope here would switch to the scene's document and back.
    QTest::newRow("named after an open document, another current") << QStringLiteral("alpha");
}

void tst_Scene::activate()
{
    QFETCH(QString, name);

    Standin::openDocument("alpha");
    Ds::Document *current = Standin::openDocument("beta");
    // The environment and the record in VgOm are two separate settings; a test that wants a
    // document fully current sets both.
    diEnvMakeCurrent("beta");
    VgOm = current->object();
    Vesk::Scene scene;
    scene.setObjectName(name);
    // The kernel's window takes no offset and whole sizes, cut rather than rounded: 640.9 by 480.6
    // becomes 640 by 480, not 641 by 481. The world item keeps the exact rectangle.
    const QRectF rect(10.5, 20.25, 640.9, 480.6);
    scene.setSceneRect(rect);
    // Setting the rectangle has already resized the window once; only what activate() does is to
    // be journalled.
    Standin::clearJournal();

    // The result tells whether the state changed, not what it is now: false here, as the scene is
    // inactive already.
    QCOMPARE(scene.activate(false), false);
    QCOMPARE(Standin::journal(), QStringList());

    QCOMPARE(scene.activate(true), true);
    QVERIFY(scene.isActive());
    // Only the Scene's own flag: no view of it is active.
    QVERIFY(!static_cast<QGraphicsScene &>(scene).isActive());
    QCOMPARE(scene.world()->boundingRect(), rect);
    QCOMPARE(Standin::journal(), QStringList { "diWinResize(0,0,640,480)" });
    Standin::clearJournal();

    // A repeated activation changes nothing and must not resize the window again.
    QCOMPARE(scene.activate(true), false);
    QVERIFY(scene.isActive());
    QCOMPARE(Standin::journal(), QStringList());

    QCOMPARE(scene.activate(false), true);
    QVERIFY(!scene.isActive());
    // Deactivating drops the flag alone. The world stays as large as it was and the kernel hears
    // nothing.
    QCOMPARE(scene.world()->boundingRect(), rect);
    QCOMPARE(Standin::journal(), QStringList());
    QCOMPARE(VgOm, current->object());
    QCOMPARE(Standin::currentEnvironment(), QByteArray("beta"));
}

void tst_Scene::groundPasses_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<QStringList>("backgroundCalls");
    QTest::addColumn<QStringList>("foregroundCalls");

    // The background pass turns the echo off and the foreground pass resumes it, so it is off
    // while the items between them are painted. Each pass enters and leaves the echo on its own.
    QTest::newRow("active") << true
                            << QStringList { "LuDispPriVars::get(null)", "diEnterEcho()", "diEchoOff()",
                                   "diLeaveEcho()" }
                            << QStringList { "diEnterEcho()", "diEchoResume()", "diLeaveEcho()" };
    QTest::newRow("inactive") << false << QStringList() << QStringList();
}

void tst_Scene::groundPasses()
{
    QFETCH(bool, active);
    QFETCH(QStringList, backgroundCalls);
    QFETCH(QStringList, foregroundCalls);

    PassScene scene;
    scene.setSceneRect(0, 0, 64, 64);
    // The brushes are bait: Qt's own passes would fill the image with red and blue.
    scene.setBackgroundBrush(Qt::red);
    scene.setForegroundBrush(Qt::blue);
    scene.activate(active);
    Standin::clearJournal();

    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    // QImage shares its pixels until one copy is written to, so this keeps the white picture
    // whatever the passes paint.
    QImage untouched = image;
    QPainter painter(&image);

    // The System's passes take no notice of the rectangle.
    scene.drawBackground(&painter, QRectF(0, 0, 64, 64));
    QCOMPARE(Standin::journal(), backgroundCalls);
    Standin::clearJournal();
    scene.drawForeground(&painter, QRectF(0, 0, 64, 64));
    QCOMPARE(Standin::journal(), foregroundCalls);
    painter.end();

    // Qt's own background and foreground brushes are never painted.
    QCOMPARE(image, untouched);
}

void tst_Scene::renderThroughView_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<int>("passReset");
    QTest::addColumn<QStringList>("calls");

    // The world's calls are the same in every row. It is an item, painted between the two passes
    // whether the scene is active or not.
    const QStringList world { "diEnterPaint(0,0,200,150)", "diDrawWorld()", "diLeavePaint(0,0,200,150)" };
    QTest::newRow("active") << true << 0
                            << QStringList { "LuDispPriVars::get(null)", "diEnterEcho()", "diEchoOff()",
                                   "diLeaveEcho()" }
            + world + QStringList { "diEnterEcho()", "diEchoResume()", "diLeaveEcho()" };
    // The reset restores the mapping before the echo goes off and sets the pixel mapping before
    // the echo resumes, so the world is drawn between the two.
    QTest::newRow("active, kernel asks for a pass reset")
        << true << 1
        << QStringList { "LuDispPriVars::get(null)", "ddRestoreMapping()", "diEnterEcho()", "diEchoOff()",
               "diLeaveEcho()" }
            + world
            + QStringList { "ddSetPixelMapping(1,0)", "diEnterEcho()", "diEchoResume()", "diLeaveEcho()" };
    QTest::newRow("inactive") << false << 0 << world;
    // Both passes of an inactive scene return without asking the kernel, so the wish for a reset
    // has no effect.
    QTest::newRow("inactive, kernel asks for a pass reset") << false << 1 << world;
}

void tst_Scene::renderThroughView()
{
    QFETCH(bool, active);
    QFETCH(int, passReset);
    QFETCH(QStringList, calls);

    Standin::setPassReset(passReset);
    Vesk::Scene scene;
    scene.setSceneRect(0, 0, 200, 150);
    scene.setBackgroundBrush(Qt::red);
    scene.setForegroundBrush(Qt::blue);
    scene.activate(active);

    DeviceView shown(&scene, QSize(200, 150));
    QGraphicsView &view = shown.view;
    Vesk::Device *device = shown.device;
    // The first exposure paints on its own. It has to be over before the journal is cleared, or
    // its calls would mix with those of the repaint under test.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();

    // Without the swap the frame stays in the back buffer, where the grab reads it.
    device->setPresentEnabled(false);
    device->makeContextCurrent();
    Standin::clearJournal();
    // repaint() paints before it returns, so the journal is complete on the next line; update()
    // would only queue a paint.
    view.viewport()->repaint();
    QCOMPARE(Standin::journal(), calls);

    device->makeCurrent();
    const QImage frame = device->grabFrameBuffer();
    QCOMPARE(frame.size(), QSize(200, 150));
    QVERIFY(!hasPixel(frame, qRgb(255, 0, 0)));
    QVERIFY(!hasPixel(frame, qRgb(0, 0, 255)));
    // The kernel's world is in the frame: the middle of its disc.
    const QColor middle = frame.pixelColor(100, 75);
    // Ranges rather than one value leave room for the driver's rounding. An orange of (255, 140,
    // 25) passes.
    QVERIFY2(middle.red() > 200 && middle.green() > 100 && middle.green() < 180 && middle.blue() < 60,
        qPrintable(middle.name()));
}

void tst_Scene::sceneRectChange_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("sceneName");
    QTest::addColumn<QString>("previous"); // "og" or a document
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QByteArray>("resizedEnvironment");
    QTest::addColumn<QByteArray>("environmentAfter");

    const QString mk = QStringLiteral("diEnvMakeCurrent(%1)");
    const QString resize = QStringLiteral("diWinResize(0,0,320,240)");

    // An active scene takes the current document for its own and does not look at its name: named
    // alpha, it resizes beta's window.
    QTest::newRow("active: nothing switched")
        << true << "alpha"
        << "beta" << QStringList { resize } << QByteArray("beta") << QByteArray("beta");
    // An inactive scene finds its document by object name, makes it current for the resize and
    // then goes back to the one before.
    QTest::newRow("inactive, another document current")
        << false << "alpha"
        << "beta" << QStringList { mk.arg("alpha"), resize, mk.arg("beta") } << QByteArray("alpha")
        << QByteArray("beta");
    // There is no short cut when the scene's document is already current: both switches are made
    // all the same.
    QTest::newRow("inactive, its own document current")
        << false << "alpha"
        << "alpha" << QStringList { mk.arg("alpha"), resize, mk.arg("alpha") } << QByteArray("alpha")
        << QByteArray("alpha");
    // With no document to go back to, the second switch is left out. Alpha's environment stays
    // current, while VgOm still returns to VgOg.
    QTest::newRow("inactive, no document current")
        << false << "alpha"
        << "og" << QStringList { mk.arg("alpha"), resize } << QByteArray("alpha") << QByteArray("alpha");
    // No document is current for that resize: it is the document-less window's, not beta's.
    QTest::newRow("inactive, no document of its name")
        << false << "gamma"
        << "beta" << QStringList { resize, mk.arg("beta") } << QByteArray() << QByteArray("beta");
}

void tst_Scene::sceneRectChange()
{
    QFETCH(bool, active);
    QFETCH(QString, sceneName);
    QFETCH(QString, previous);
    QFETCH(QStringList, calls);
    QFETCH(QByteArray, resizedEnvironment);
    QFETCH(QByteArray, environmentAfter);

    QHash<QString, Ds::Document *> docs;
    docs.insert("alpha", Standin::openDocument("alpha"));
    docs.insert("beta", Standin::openDocument("beta"));

    Vesk::Scene scene;
    scene.setObjectName(sceneName);
    scene.setSceneRect(0, 0, 100, 50);
    scene.activate(active);

    // The word "og" stands for no document, whose record is VgOg. Any other name must be one
    // opened above, since the lookup gives null for an unknown one.
    VsObjDoc *const previousRecord = previous == "og" ? VgOg : docs.value(previous)->object();
    // The empty name makes no document current. The record is set after it, by hand, so that both
    // agree before the scene acts.
    diEnvMakeCurrent(previous == "og" ? "" : previous.toLatin1().constData());
    VgOm = previousRecord;
    Standin::clearJournal();

    // The offset (5.5, -3) must not reach the kernel, and 320.9 by 240.2 is cut to 320 by 240.
    const QRectF rect(5.5, -3, 320.9, 240.2);
    scene.setSceneRect(rect);

    QCOMPARE(Standin::journal(), calls);
    QCOMPARE(scene.world()->boundingRect(), rect);
    QCOMPARE(Standin::windowSize(resizedEnvironment), QSize(320, 240));
    QCOMPARE(VgOm, previousRecord);
    QCOMPARE(Standin::currentEnvironment(), environmentAfter);
}

void tst_Scene::sceneRectChangeThrows()
{
    Ds::Document *alpha = Standin::openDocument("alpha");
    Ds::Document *beta = Standin::openDocument("beta");
    Vesk::Scene scene;
    scene.setObjectName("alpha");
    scene.setSceneRect(0, 0, 100, 50);
    diEnvMakeCurrent("beta");
    VgOm = beta->object();
    Standin::clearJournal();

    // The fault is thrown from inside the resize, when alpha is current in place of beta: the
    // moment at which a switch back could be skipped.
    Standin::failNext("diWinResize");
    QVERIFY_EXCEPTION_THROWN(scene.setSceneRect(0, 0, 320, 240), Standin::Fault);
    // The failed call is journalled too. The last entry shows that beta is made current again
    // while the exception passes through.
    QCOMPARE(Standin::journal(),
        (QStringList { "diEnvMakeCurrent(alpha)", "diWinResize(0,0,320,240)", "diEnvMakeCurrent(beta)" }));
    QCOMPARE(VgOm, beta->object());
    QCOMPARE(Standin::currentEnvironment(), QByteArray("beta"));
    // The world still has its old rectangle: a resize that failed must not leave it with a size
    // the kernel's window never took.
    QCOMPARE(scene.world()->boundingRect(), QRectF(0, 0, 100, 50));

    // The scene keeps following its rectangle afterwards.
    Standin::clearJournal();
    // The size has to differ from the one that failed, as Qt signals a scene rectangle only when
    // it changes.
    scene.setSceneRect(0, 0, 640, 480);
    QCOMPARE(scene.world()->boundingRect(), QRectF(0, 0, 640, 480));
    QCOMPARE(Standin::windowSize("alpha"), QSize(640, 480));
    QCOMPARE(VgOm, beta->object());
    QVERIFY(VgOm != alpha->object());
}

// Without a rectangle of its own the scene grows with its items, and the world with it.
void tst_Scene::growingSceneRect()
{
    Ds::Document *alpha = Standin::openDocument("alpha");
    Vesk::Scene scene;
    scene.setObjectName("alpha");
    Standin::clearJournal();

    new QGraphicsRectItem(-20, -10, 500, 400, scene.foreground());
    // The default pen is one unit wide and adds half a unit on each side: 500 by 400 at (-20, -10)
    // becomes 501 by 401 at (-20.5, -10.5). Qt grows the rectangle from the event loop, hence the
    // retrying compare.
    QTRY_COMPARE(scene.world()->boundingRect(), QRectF(-20.5, -10.5, 501, 401));
    QCOMPARE(Standin::journal(), (QStringList { "diEnvMakeCurrent(alpha)", "diWinResize(0,0,501,401)" }));
    QCOMPARE(Standin::windowSize("alpha"), QSize(501, 401));
    // The journal ends on alpha, as there was no document to return to, yet the record is back to
    // that of no document.
    QCOMPARE(VgOm, VgOg);
    QVERIFY(VgOm != alpha->object());
}

// An inactive scene whose document is not found is resized with no document current. The
// active document's window keeps its size, and its view's next frame is still drawn to it.
void tst_Scene::resizeWithoutDocumentLeavesActiveWindow()
{
    Ds::Document *alpha = Standin::openDocument("alpha");
    diEnvMakeCurrent("alpha");
    VgOm = alpha->object();
    Vesk::Scene active;
    active.setObjectName("alpha");
    active.setSceneRect(0, 0, 200, 150);
    active.activate(true);
    DeviceView shown(&active, QSize(200, 150));
    QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
    QCoreApplication::processEvents();
    QCOMPARE(Standin::windowSize("alpha"), QSize(200, 150));

    Vesk::Scene lost;
    lost.setObjectName("nowhere.dgn");
    // This scene was never activated, so the change goes through the lookup by name, which finds
    // nothing.
    lost.setSceneRect(0, 0, 650, 300);
    QCOMPARE(Standin::windowSize("alpha"), QSize(200, 150));
    // The empty name asks for the window used when no document is current; that is where the lost
    // scene's size went.
    QCOMPARE(Standin::windowSize(QByteArray()), QSize(650, 300));
    QCOMPARE(Standin::currentEnvironment(), QByteArray("alpha"));
    QCOMPARE(VgOm, alpha->object());

    shown.device->setPresentEnabled(false);
    shown.device->makeContextCurrent();
    shown.view.viewport()->repaint();
    const QImage frame = shown.device->grabFrameBuffer();
    // The disc of a 200x150 window: centre (100, 75), radius 150 / 4 = 37.5. A 650x300 one
    // would put it at (325, 150), out of the view.
    const auto isDisc = [](const QColor &c) {
        return c.red() > 200 && c.green() > 100 && c.green() < 180 && c.blue() < 60;
    };
    QVERIFY2(isDisc(frame.pixelColor(100, 75)), qPrintable(frame.pixelColor(100, 75).name()));
    // 34 pixels from the centre, inside the radius of 37.5. The next check is 41 pixels out, so
    // the two together hold the disc to its size as well as its place.
    QVERIFY2(isDisc(frame.pixelColor(134, 75)), qPrintable(frame.pixelColor(134, 75).name()));
    QVERIFY2(!isDisc(frame.pixelColor(141, 75)), qPrintable(frame.pixelColor(141, 75).name()));
}

void tst_Scene::metaObject()
{
    Vesk::Scene scene;
    const QMetaObject *meta = scene.metaObject();

    QCOMPARE(meta, &Vesk::Scene::staticMetaObject);
    QCOMPARE(meta->className(), "Vesk::Scene");
    QCOMPARE(meta->superClass(), &QGraphicsScene::staticMetaObject);
    // Methods before the offset are inherited, so the difference is the class's own. A signal,
    // slot or invokable added to Scene fails here.
    QCOMPARE(meta->methodCount() - meta->methodOffset(), 1);
    const QMetaMethod slot = meta->method(meta->methodOffset());
    QCOMPARE(slot.methodSignature(), QByteArray("onSceneRectChanged(QRectF)"));
    QCOMPARE(slot.methodType(), QMetaMethod::Slot);
    QCOMPARE(slot.access(), QMetaMethod::Private);
    QCOMPARE(slot.parameterNames(), QList<QByteArray> { "rect" });
    QCOMPARE(slot.parameterType(0), int(QMetaType::QRectF));
    // A count equal to the offset means that the class adds none of its own; the next two lines
    // ask the same of enumerators and class infos.
    QCOMPARE(meta->propertyCount(), meta->propertyOffset());
    QCOMPARE(meta->enumeratorCount(), meta->enumeratorOffset());
    QCOMPARE(meta->classInfoCount(), meta->classInfoOffset());
    QCOMPARE(meta->constructorCount(), 0);

    QCOMPARE(scene.qt_metacast("Vesk::Scene"), static_cast<void *>(&scene));
    QCOMPARE(scene.qt_metacast("QGraphicsScene"), static_cast<void *>(static_cast<QGraphicsScene *>(&scene)));
    QCOMPARE(scene.qt_metacast(nullptr), static_cast<void *>(nullptr));
    QObject *object = &scene;
    QCOMPARE(qobject_cast<Vesk::Scene *>(object), &scene);

    // Invoked by name, the slot reaches the world.
    QVERIFY(QMetaObject::invokeMethod(&scene, "onSceneRectChanged", Q_ARG(QRectF, QRectF(1, 2, 30, 40))));
    // The world follows the rectangle passed to the slot. The scene's own rectangle was never set
    // here.
    QCOMPARE(scene.world()->boundingRect(), QRectF(1, 2, 30, 40));
    // The scene has no name and no document was current, so the resize stands alone, without a
    // switch before or after it.
    QCOMPARE(Standin::journal(), QStringList { "diWinResize(0,0,30,40)" });
}

// Clear empties the whole scene. RemoveAndDelete takes the item out first, which hands it to the
// caller; Delete destroys it while the scene still holds it.
enum class Removal { Clear, RemoveAndDelete, Delete };
enum class Target { World, Background, Foreground };

// Needed before an enum can be a column type of a test table; the macro has to stand at global
// scope.
Q_DECLARE_METATYPE(Removal)
Q_DECLARE_METATYPE(Target)

void tst_Scene::itemsDeletedByTheHost_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<Removal>("removal");
    QTest::addColumn<Target>("target");
    QTest::addColumn<bool>("worldGone");
    QTest::addColumn<bool>("backgroundGone");
    QTest::addColumn<bool>("foregroundGone");

    // Seven removals in two states make 14 rows. In the "clear" rows the target is only a filler,
    // as clear() takes everything. Where the background goes, the world, its child, goes too.
    for (const bool active : { true, false }) {
        const QByteArray state = active ? "active, " : "inactive, ";
        QTest::newRow(state + "clear") << active << Removal::Clear << Target::World << true << true << true;
        QTest::newRow(state + "removeItem+delete world")
            << active << Removal::RemoveAndDelete << Target::World << true << false << false;
        QTest::newRow(state + "removeItem+delete background")
            << active << Removal::RemoveAndDelete << Target::Background << true << true << false;
        QTest::newRow(state + "removeItem+delete foreground")
            << active << Removal::RemoveAndDelete << Target::Foreground << false << false << true;
        QTest::newRow(state + "delete world")
            << active << Removal::Delete << Target::World << true << false << false;
        QTest::newRow(state + "delete background")
            << active << Removal::Delete << Target::Background << true << true << false;
        QTest::newRow(state + "delete foreground")
            << active << Removal::Delete << Target::Foreground << false << false << true;
    }
}

// The host may delete what the scene made; the scene then goes on without it.
void tst_Scene::itemsDeletedByTheHost()
{
    QFETCH(bool, active);
    QFETCH(Removal, removal);
    QFETCH(Target, target);
    QFETCH(bool, worldGone);
    QFETCH(bool, backgroundGone);
    QFETCH(bool, foregroundGone);

    Standin::openDocument("alpha");
    Ds::Document *beta = Standin::openDocument("beta");
    auto *scene = new Vesk::Scene;
    scene->setObjectName("alpha");
    scene->setSceneRect(0, 0, 100, 50);
    scene->activate(active);
    // Kept because the scene's accessors give null once an item is gone. Afterwards these pointers
    // are compared or used only where the row says that the item survived.
    Vesk::Layer *const background = scene->background();
    Vesk::Layer *const foreground = scene->foreground();
    Vesk::World *const world = scene->world();
    new TrackedItem(0, 0, 10, 10, background);
    new TrackedItem(0, 0, 10, 10, foreground);
    TrackedItem::destroyed = 0;
    // Another document than the scene's own is current, so that a switch made on the scene's
    // behalf shows in the journal.
    diEnvMakeCurrent("beta");
    VgOm = beta->object();

    QGraphicsItem *const item = target == Target::World ? static_cast<QGraphicsItem *>(world)
        : target == Target::Background                  ? background
                                                        : foreground;
    switch (removal) {
    case Removal::Clear:
        scene->clear();
        break;
    case Removal::RemoveAndDelete:
        scene->removeItem(item);
        QVERIFY(!item->scene());
        delete item;
        break;
    case Removal::Delete:
        delete item;
        break;
    }
    QCOMPARE(scene->world(), worldGone ? nullptr : world);
    QCOMPARE(scene->background(), backgroundGone ? nullptr : background);
    QCOMPARE(scene->foreground(), foregroundGone ? nullptr : foreground);
    // Each layer holds one tracked child: deleting the world destroys none, deleting one layer
    // destroys 1, and clear() destroys 2.
    QCOMPARE(TrackedItem::destroyed, int(backgroundGone) + int(foregroundGone));
    QVERIFY(scene->isActive() == active);

    // A rectangle change reaches a surviving world, in the scene's document when inactive.
    Standin::clearJournal();
    scene->setSceneRect(0, 0, 320, 240);
    const QString resize = QStringLiteral("diWinResize(0,0,320,240)");
    QStringList calls;
    // With the world gone there is nothing to size, so calls stays empty: not even the switch of
    // documents is made.
    if (!worldGone && active)
        calls = QStringList { resize };
    else if (!worldGone)
        calls = QStringList { "diEnvMakeCurrent(alpha)", resize, "diEnvMakeCurrent(beta)" };
    QCOMPARE(Standin::journal(), calls);
    QCOMPARE(VgOm, beta->object());
    QCOMPARE(Standin::currentEnvironment(), QByteArray("beta"));
    if (!worldGone)
        QCOMPARE(world->boundingRect(), QRectF(0, 0, 320, 240));

    Standin::clearJournal();
    // Switching off first brings both states to the same point: it reports a change only if the
    // scene was active, and the activation after it then always does.
    QCOMPARE(scene->activate(false), active);
    QCOMPARE(scene->activate(true), true);
    QVERIFY(scene->isActive());
    QCOMPARE(Standin::journal(), worldGone ? QStringList() : QStringList { resize });

    // A real paint of the active scene: both passes, and the world where it survives.
    {
        DeviceView view(scene);
        QVERIFY(QTest::qWaitForWindowExposed(&view.view));
        QCoreApplication::processEvents();
        view.device->makeContextCurrent();
        Standin::clearJournal();
        view.view.viewport()->repaint();
        QStringList paint { "LuDispPriVars::get(null)", "diEnterEcho()", "diEchoOff()", "diLeaveEcho()" };
        if (!worldGone)
            paint << "diEnterPaint(0,0,320,240)"
                  << "diDrawWorld()"
                  << "diLeavePaint(0,0,320,240)";
        paint << "diEnterEcho()"
              << "diEchoResume()"
              << "diLeaveEcho()";
        QCOMPARE(Standin::journal(), paint);
        // The view lets go of the scene before it is destroyed, and the block ends before the
        // scene is deleted, so no view watches that deletion.
        view.view.setScene(nullptr);
    }

    Standin::clearJournal();
    delete scene;
    // The count runs on from the removal: children that went then and those that go with the scene
    // add up to 2, each destroyed once.
    QCOMPARE(TrackedItem::destroyed, 2);
    QCOMPARE(Standin::journal(), QStringList());
}

// TakenOut deletes the item itself after the scene. SameAddress destroys the item first and the
// scene next, then puts a new item into the old block.
enum class Afterlife { TakenOut, SameAddress };
Q_DECLARE_METATYPE(Afterlife)

void tst_Scene::itemsOutliveTheirScene_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<Afterlife>("afterlife");

    const QList<QPair<QByteArray, Target>> targets { { "world", Target::World },
        { "background", Target::Background }, { "foreground", Target::Foreground } };
    for (const auto &target : targets) {
        QTest::newRow(target.first + " taken out, deleted after the scene")
            << target.second << Afterlife::TakenOut;
        // A new item of its class where the deleted one was; the scene forgot the old one.
        QTest::newRow(target.first + " deleted, a new one at its address after the scene")
            << target.second << Afterlife::SameAddress;
    }
}

// Items deleted after their scene must not reach the dead scene, nor may a later item at the
// address of one the scene had.
void tst_Scene::itemsOutliveTheirScene()
{
    QFETCH(Target, target);
    QFETCH(Afterlife, afterlife);

    SceneInStorage storage;
    Vesk::Scene *scene = storage.scene;
    QGraphicsItem *const item = target == Target::World ? static_cast<QGraphicsItem *>(scene->world())
        : target == Target::Background                  ? scene->background()
                                                        : scene->foreground();
    Standin::clearJournal();

    if (afterlife == Afterlife::TakenOut) {
        // The world goes with the background layer.
        scene->removeItem(item);
        // The item is no longer the scene's, so it survives this and is deleted on the next line,
        // when the scene's bytes already hold the pattern.
        storage.destroy();
        delete item;
    } else {
        // Destroyed in place, so that its block stays the test's: an allocator, ASan's above
        // all, would not hand it back at once.
        item->~QGraphicsItem();
        // Destroying the background takes the world along, so only the foreground case leaves the
        // scene its world.
        QCOMPARE(scene->world() == nullptr, target != Target::Foreground);
        storage.destroy();
        // The new item has the same class as the old one, so it fits the block exactly. It belongs
        // to no scene; only its address could link it to the dead one.
        QGraphicsItem *const later = target == Target::World
            ? static_cast<QGraphicsItem *>(new (item) Vesk::World)
            : new (item) Vesk::Layer;
        // Runs the new item's destructor and frees the block the old one lived in, which the
        // in-place destruction left allocated.
        delete later;
    }
    // -1 means that no byte of the dead scene has changed since it was filled.
    QCOMPARE(storage.firstWritten(), -1);
    QCOMPARE(Standin::journal(), QStringList());

    // A later scene is not disturbed by the first one's items.
    Vesk::Scene other;
    QVERIFY(other.world());
    QVERIFY(other.background());
    QVERIFY(other.foreground());
}

void tst_Scene::itemsDeletedAtExit_data()
{
    QTest::addColumn<QString>("held");

    QTest::newRow("scene") << "scene";
    QTest::newRow("world taken out") << "world";
    QTest::newRow("background taken out, with the world") << "background";
    QTest::newRow("foreground taken out") << "foreground";
}

// A host keeps a scene or an item in a static, deleted after main returns. The sanitized builds
// report a destroyed static touched there; a plain build shows no more than a crash.
void tst_Scene::itemsDeletedAtExit()
{
    QFETCH(QString, held);

    // What is tested happens after main returns, which this program cannot observe in itself. The
    // helper is told by its argument what to hold.
    QProcess process;
    process.start(QStringLiteral(TESSARY_ITEMS_AT_EXIT), { held });
    QVERIFY(process.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    // Both are needed: a crash shows in the exit status, an error the helper reports itself in the
    // exit code. The message carries its error output.
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
        qPrintable(QStringLiteral("exit code %1\n%2").arg(process.exitCode()).arg(err)));
    // A sanitizer can report and let the program end with code 0, as the undefined behaviour one
    // does by default, so the text is searched as well.
    QVERIFY2(!err.contains(QLatin1String("Sanitizer")) && !err.contains(QLatin1String("runtime error")),
        qPrintable(err));
}

QTEST_MAIN(tst_Scene)
#include "tst_scene.moc"
