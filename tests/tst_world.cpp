#include "Vesk/World.h"

#include "Standin.h"

#include <QtGui/QOpenGLContext>
#include <QtGui/QPainter>
#include <QtGui/QRegion>
#include <QtOpenGL/QGLWidget>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsRectItem>
#include <QtWidgets/QGraphicsScene>
#include <QtWidgets/QGraphicsSceneMouseEvent>
#include <QtWidgets/QGraphicsView>
#include <QtWidgets/QStyleOptionGraphicsItem>

#include <cmath>
#include <limits>

namespace {

QVector<int> handlerA;
QVector<int> handlerB;
void recordA(_VsUiEvent *event)
{
    handlerA << event->type;
}
void recordB(_VsUiEvent *event)
{
    handlerB << event->type;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

bool same(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

// Component by component, so that NaN and infinities compare as stored.
bool sameRect(const QRectF &a, const QRectF &b)
{
    return same(a.x(), b.x()) && same(a.y(), b.y()) && same(a.width(), b.width())
        && same(a.height(), b.height());
}

QStringList bracket(int width, int height)
{
    const QString size = QStringLiteral("0,0,%1,%2").arg(width).arg(height);
    return { "diEnterPaint(" + size + ")", QStringLiteral("diDrawWorld()"), "diLeavePaint(" + size + ")" };
}

// The world's own kernel calls, without the origin reads of the input path.
QStringList worldCalls()
{
    QStringList calls;
    for (const QString &line : Standin::journal()) {
        if (line.startsWith(QLatin1String("diEnterPaint")) || line.startsWith(QLatin1String("diLeavePaint"))
            || line.startsWith(QLatin1String("diDrawWorld")) || line.startsWith(QLatin1String("diWinResize")))
            calls << line;
    }
    return calls;
}

// Waits until the view has stopped painting the world, then empties the journal.
void settle()
{
    for (int i = 0; i < 30; ++i) {
        Standin::clearJournal();
        QTest::qWait(100);
        if (worldCalls().isEmpty())
            break;
    }
    Standin::clearJournal();
}

// Paints the world onto an image, checking that neither the painter nor the image changed.
bool paintLeavesPainterAlone(Vesk::World &world)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(qRgb(1, 2, 3));
    const QImage before = image;
    QPainter painter(&image);
    painter.setPen(QPen(Qt::green, 2));
    painter.setBrush(Qt::blue);
    painter.translate(3, 4);
    QStyleOptionGraphicsItem option;
    world.paint(&painter, &option, nullptr);
    const bool untouched = painter.pen() == QPen(Qt::green, 2) && painter.brush() == QBrush(Qt::blue)
        && painter.transform() == QTransform::fromTranslate(3, 4) && !painter.hasClipping();
    painter.end();
    return untouched && image == before;
}

QString describe(const QRegion &region)
{
    QStringList rects;
    for (const QRect &rect : region)
        rects << QStringLiteral("(%1,%2 %3x%4)")
                     .arg(rect.x())
                     .arg(rect.y())
                     .arg(rect.width())
                     .arg(rect.height());
    return rects.join(QLatin1Char(' '));
}

// A frameless raster view showing exactly the scene rectangle.
void frame(QGraphicsView &view, int width, int height)
{
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setFixedSize(width, height);
}

// Swapping can be switched off from outside, so the back buffer keeps a frame for reading.
class GlViewport : public QGLWidget
{
public:
    using QGLWidget::setAutoBufferSwap;
};

} // namespace

class tst_World : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void newWorld();
    void setBoundingRect_data();
    void setBoundingRect();
    void sameRectangleTwice();
    void geometryChange_data();
    void geometryChange();
    void eventHandler();
    void drawsIntoGlViewport();
};

void tst_World::init()
{
    Standin::reset();
    handlerA.clear();
    handlerB.clear();
}

void tst_World::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_World::newWorld()
{
    QGraphicsRectItem parent;
    auto *child = new Vesk::World(&parent);
    Vesk::World orphan;
    for (Vesk::World *world : { child, &orphan }) {
        QCOMPARE(int(world->flags()), int(QGraphicsItem::ItemIsFocusable));
        QVERIFY(world->acceptHoverEvents());
        // Not overridden: the base's answer.
        QCOMPARE(world->type(), int(QGraphicsItem::UserType));
        const QRectF rect = world->boundingRect();
        QCOMPARE(rect.x(), 0.0);
        QCOMPARE(rect.y(), 0.0);
        QCOMPARE(rect.width(), 0.0);
        QCOMPARE(rect.height(), 0.0);
    }
    QCOMPARE(child->parentItem(), &parent);
    QVERIFY(Standin::journal().isEmpty());

    QVERIFY(paintLeavesPainterAlone(orphan));
    QCOMPARE(Standin::journal(), bracket(0, 0));

    // Destruction neither calls the handler nor the kernel.
    Standin::clearJournal();
    auto *doomed = new Vesk::World;
    doomed->setEventHandler(recordA);
    delete doomed;
    QVERIFY(handlerA.isEmpty());
    QVERIFY(Standin::journal().isEmpty());
}

void tst_World::setBoundingRect_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    const int max = std::numeric_limits<std::int32_t>::max();
    const int min = std::numeric_limits<std::int32_t>::min();

    QTest::newRow("fractional") << QRectF(10.5, 20.5, 800.9, 600.99) << 800 << 600;
    QTest::newRow("position never passed") << QRectF(-50, -60, 100, 200) << 100 << 200;
    QTest::newRow("negative toward zero") << QRectF(0, 0, -3.7, -0.9) << -3 << 0;
    QTest::newRow("below one") << QRectF(1, 1, 0.99, 0.5) << 0 << 0;
    QTest::newRow("int32 edges") << QRectF(0, 0, 2147483647.9, -2147483648.9) << max << min;
    QTest::newRow("just outside") << QRectF(0, 0, 2147483648.0, -2147483649.0) << max << min;
    // Outside the 32-bit range the kernel gets the nearest end; NaN gives 0.
    QTest::newRow("1e300") << QRectF(0, 0, 1e300, -1e300) << max << min;
    QTest::newRow("infinities") << QRectF(kInf, -kInf, kInf, -kInf) << max << min;
    QTest::newRow("NaN") << QRectF(kNaN, kNaN, kNaN, kNaN) << 0 << 0;
    QTest::newRow("NaN width, huge height") << QRectF(0, 0, kNaN, 5e9) << 0 << max;
}

// Resize and paint both truncate the stored size; the rectangle itself is kept exactly.
void tst_World::setBoundingRect()
{
    QFETCH(QRectF, rect);
    QFETCH(int, width);
    QFETCH(int, height);

    Vesk::World world;
    world.setBoundingRect(rect);
    QCOMPARE(
        Standin::journal(), QStringList { QStringLiteral("diWinResize(0,0,%1,%2)").arg(width).arg(height) });
    QVERIFY(sameRect(world.boundingRect(), rect));
    QCOMPARE(Standin::windowSize(QByteArray()), QSize(width, height));

    Standin::clearJournal();
    QVERIFY(paintLeavesPainterAlone(world));
    QCOMPARE(Standin::journal(), bracket(width, height));
    QVERIFY(sameRect(world.boundingRect(), rect));
}

// No comparison with the old rectangle: each call resizes the kernel and repaints the item.
void tst_World::sameRectangleTwice()
{
    QGraphicsScene scene(0, 0, 200, 100);
    auto *world = new Vesk::World;
    scene.addItem(world);
    world->setBoundingRect(QRectF(0, 0, 200, 100));
    QGraphicsView view(&scene);
    frame(view, 200, 100);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_COMPARE(worldCalls().mid(1, 3), bracket(200, 100));

    for (int i = 0; i < 2; ++i) {
        settle();
        world->setBoundingRect(QRectF(0, 0, 200, 100));
        QCOMPARE(Standin::journal(), QStringList { "diWinResize(0,0,200,100)" });
        QTRY_COMPARE(worldCalls(), QStringList { "diWinResize(0,0,200,100)" } + bracket(200, 100));
    }
}

void tst_World::geometryChange_data()
{
    QTest::addColumn<int>("index");

    QTest::newRow("BSP index") << int(QGraphicsScene::BspTreeIndex);
    // As in a Vesk::Scene.
    QTest::newRow("no index") << int(QGraphicsScene::NoIndex);
}

// The geometry change is announced while the old rectangle is stored: the scene finds the world
// where it now is, and a scene without a view repaints where it was as well as where it is.
void tst_World::geometryChange()
{
    QFETCH(int, index);

    QGraphicsScene scene(0, 0, 1000, 1000);
    scene.setItemIndexMethod(QGraphicsScene::ItemIndexMethod(index));
    auto *world = new Vesk::World;
    scene.addItem(world);
    world->setBoundingRect(QRectF(0, 0, 100, 100));
    QCOMPARE(scene.items(QPointF(50, 50)), QList<QGraphicsItem *> { world });
    QSignalSpy changed(&scene, &QGraphicsScene::changed);
    QVERIFY(changed.wait());

    changed.clear();
    world->setBoundingRect(QRectF(600, 600, 100.5, 100.5));
    QVERIFY(changed.wait());
    QRegion region;
    for (const QVariantList &signal : qAsConst(changed)) {
        for (const QRectF &rect : signal.at(0).value<QList<QRectF>>())
            region += rect.toAlignedRect();
    }
    for (const QRect &area : { QRect(0, 0, 100, 100), QRect(600, 600, 101, 101) })
        QVERIFY2(region.intersected(area) == QRegion(area), qPrintable(describe(region)));

    QCOMPARE(scene.items(QPointF(650, 650)), QList<QGraphicsItem *> { world });
    QVERIFY(scene.items(QPointF(50, 50)).isEmpty());
    QCOMPARE(scene.itemsBoundingRect(), QRectF(600, 600, 100.5, 100.5));
}

void tst_World::eventHandler()
{
    QGraphicsScene scene(0, 0, 200, 100);
    auto *world = new Vesk::World;
    scene.addItem(world);
    world->setBoundingRect(QRectF(0, 0, 200, 100));
    QGraphicsView view(&scene);
    frame(view, 200, 100);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY(!worldCalls().isEmpty());
    settle();

    auto press = [&] {
        QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMousePress);
        event.setButton(Qt::LeftButton);
        event.setButtons(Qt::LeftButton);
        event.setScenePos(QPointF(5, 5));
        scene.sendEvent(world, &event);
    };

    // Installing calls nothing and repaints nothing.
    world->setEventHandler(recordA);
    QTest::qWait(100);
    QVERIFY(handlerA.isEmpty());
    QVERIFY(Standin::journal().isEmpty());

    press();
    QCOMPARE(handlerA, QVector<int> { 16 });

    world->setEventHandler(recordB);
    press();
    QCOMPARE(handlerA, QVector<int> { 16 });
    QCOMPARE(handlerB, QVector<int> { 16 });

    world->setEventHandler(nullptr);
    settle();
    press();
    QCOMPARE(handlerA.size() + handlerB.size(), 2);
    QVERIFY(Standin::journal().isEmpty());

    // Without a handler, resizing and painting go on as before.
    world->setBoundingRect(QRectF(0, 0, 150, 90));
    QTRY_COMPARE(worldCalls(), QStringList { "diWinResize(0,0,150,90)" } + bracket(150, 90));
    QCOMPARE(handlerA.size() + handlerB.size(), 2);
}

// Through a GL viewport, Qt's painting runs the bracket and the kernel really draws.
void tst_World::drawsIntoGlViewport()
{
    QGraphicsScene scene(0, 0, 200, 160);
    scene.setBackgroundBrush(Qt::blue);
    auto *world = new Vesk::World;
    scene.addItem(world);
    world->setBoundingRect(QRectF(0, 0, 100.75, 80.5));
    QGraphicsView view(&scene);
    frame(view, 200, 160);
    auto *gl = new GlViewport;
    view.setViewport(gl);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(gl->isValid());
    QTRY_VERIFY(worldCalls().size() >= 4);
    QCOMPARE(worldCalls().mid(0, 4), QStringList { "diWinResize(0,0,100,80)" } + bracket(100, 80));

    // Swapping off, the back buffer keeps what the paint just drew.
    gl->setAutoBufferSwap(false);
    Standin::clearJournal();
    view.viewport()->repaint();
    QCOMPARE(worldCalls(), bracket(100, 80));
    const QImage image = gl->grabFrameBuffer();
    QCOMPARE(image.size(), QSize(200, 160));

    // The stand-in kernel draws an orange disc at the middle of the 100 by 80 world.
    const QColor disc = image.pixelColor(50, 40);
    QCOMPARE(disc.red(), 255);
    QVERIFY2(qAbs(disc.green() - 140) <= 2 && qAbs(disc.blue() - 25) <= 2, qPrintable(disc.name()));
    // Outside the world, Qt's own background shows.
    QCOMPARE(image.pixelColor(150, 120), QColor(Qt::blue));
    QCOMPARE(image.pixelColor(10, 150), QColor(Qt::blue));
    // Inside, away from the disc and the grid, the kernel's ground.
    const QColor ground = image.pixelColor(10, 10);
    QVERIFY2(ground != QColor(Qt::blue) && ground != disc, qPrintable(ground.name()));

    gl->doneCurrent();
}

QTEST_MAIN(tst_World)
#include "tst_world.moc"
