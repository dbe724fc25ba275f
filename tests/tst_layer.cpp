#include "Vesk/Layer.h"

#include <QtGui/QPainter>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsRectItem>
#include <QtWidgets/QGraphicsScene>
#include <QtWidgets/QGraphicsView>
#include <QtWidgets/QStyleOptionGraphicsItem>

namespace {

using Changes = QList<int>;

// Records the visibility item changes Qt sends; the layer's own virtuals are QGraphicsItem's.
class ObservedLayer : public Vesk::Layer
{
public:
    using Vesk::Layer::Layer;
    Changes changes;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override
    {
        if (change == ItemVisibleChange || change == ItemVisibleHasChanged)
            changes << change;
        return Vesk::Layer::itemChange(change, value);
    }
};

class ObservedRect : public QGraphicsRectItem
{
public:
    using QGraphicsRectItem::QGraphicsRectItem;
    Changes changes;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override
    {
        if (change == ItemVisibleChange || change == ItemVisibleHasChanged)
            changes << change;
        return QGraphicsRectItem::itemChange(change, value);
    }
};

// Counts the paint events the view's viewport gets: a repaint request shows up as one.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A scene in a raster view: a parent item over a layer over a red, focusable, selectable child.
struct Fixture
{
    QGraphicsScene scene { 0, 0, 200, 100 };
    QGraphicsView view { &scene };
    QGraphicsRectItem *parent = new QGraphicsRectItem(0, 0, 10, 10);
    ObservedLayer *layer = new ObservedLayer(parent);
    QGraphicsRectItem *child = new QGraphicsRectItem(20, 20, 60, 60, layer);
    PaintCounter counter;

    Fixture()
    {
        scene.addItem(parent);
        child->setBrush(Qt::red);
        child->setPen(Qt::NoPen);
        child->setFlags(QGraphicsItem::ItemIsFocusable | QGraphicsItem::ItemIsSelectable);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setFixedSize(200, 100);
        view.viewport()->installEventFilter(&counter);
        view.show();
    }

    // Focus needs an active scene. Activated here rather than through the window, whose
    // activation another program on the display may take away.
    bool ready()
    {
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&scene, &activate);
        return QTest::qWaitForWindowExposed(&view) && scene.isActive();
    }

    // Waits for a quiet spell without paint events, then counts from zero.
    void settle()
    {
        for (int i = 0; i < 30; ++i) {
            counter.paints = 0;
            QTest::qWait(100);
            if (counter.paints == 0)
                break;
        }
        counter.paints = 0;
    }

    int paintsAfterWait()
    {
        QTest::qWait(150);
        return counter.paints;
    }

    QRgb childPixel() { return view.grab().toImage().pixel(50, 50); }
};

const QRgb kRed = qRgb(255, 0, 0);

} // namespace

class tst_Layer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void newLayer();
    void paintLeavesPainterAlone();
    void paintedOnlyThroughChildren();
    void hide_data();
    void hide();
    void showAfterQtHide_data();
    void showAfterQtHide();
    void directShowRevealsAtNextRepaint();
    void notifyModesMatchPlainItem();
};

void tst_Layer::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_Layer::newLayer()
{
    QGraphicsRectItem parent;
    for (Vesk::Layer *layer : { new Vesk::Layer, new Vesk::Layer(&parent) }) {
        QCOMPARE(int(layer->flags()), int(QGraphicsItem::ItemHasNoContents));
        QCOMPARE(layer->boundingRect(), QRectF(0, 0, 0, 0));
        QVERIFY(layer->boundingRect().isNull());
        QVERIFY(layer->isVisible());
        // Not overridden: the base's answer.
        QCOMPARE(layer->type(), int(QGraphicsItem::UserType));
        if (!layer->parentItem())
            delete layer;
    }
    QCOMPARE(parent.childItems().size(), 1);
}

void tst_Layer::paintLeavesPainterAlone()
{
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(qRgb(10, 20, 30));
    const QImage before = image;

    Vesk::Layer layer;
    QPainter painter(&image);
    painter.setPen(QPen(Qt::green, 3));
    painter.setBrush(Qt::yellow);
    painter.translate(5, 7);
    painter.setOpacity(0.5);
    QStyleOptionGraphicsItem option;
    layer.paint(&painter, &option, nullptr);

    QCOMPARE(painter.pen(), QPen(Qt::green, 3));
    QCOMPARE(painter.brush(), QBrush(Qt::yellow));
    QCOMPARE(painter.transform(), QTransform::fromTranslate(5, 7));
    QCOMPARE(painter.opacity(), 0.5);
    QVERIFY(!painter.hasClipping());
    painter.end();
    QCOMPARE(image, before);
}

// Only the child reaches the picture; the layer adds no area of its own.
void tst_Layer::paintedOnlyThroughChildren()
{
    QGraphicsScene scene(0, 0, 100, 100);
    Vesk::Layer *layer = new Vesk::Layer;
    scene.addItem(layer);
    QCOMPARE(scene.itemsBoundingRect(), QRectF());
    QVERIFY(scene.items(QPointF(0, 0)).isEmpty());

    auto *child = new QGraphicsRectItem(10, 10, 20, 20, layer);
    child->setBrush(Qt::red);
    child->setPen(Qt::NoPen);
    QCOMPARE(scene.itemsBoundingRect(), QRectF(10, 10, 20, 20));

    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    scene.render(&painter);
    painter.end();
    QCOMPARE(image.pixel(20, 20), kRed);
    QCOMPARE(image.pixel(5, 5), qRgb(255, 255, 255));
}

void tst_Layer::hide_data()
{
    QTest::addColumn<bool>("notify");
    QTest::addColumn<Changes>("changes");
    QTest::addColumn<bool>("childVisible");
    QTest::addColumn<bool>("childKeepsFocus");
    QTest::addColumn<bool>("childKeepsGrab");
    QTest::addColumn<bool>("childKeepsSelection");
    QTest::addColumn<bool>("repainted");
    QTest::addColumn<bool>("visibleAfterParentCycle");

    QTest::newRow("Qt's hide") << true
                               << Changes { QGraphicsItem::ItemVisibleChange,
                                      QGraphicsItem::ItemVisibleHasChanged }
                               << false << false << false << false << true << false;
    // Only the flag: children, focus, grab, selection and the explicitly-hidden mark stay.
    QTest::newRow("direct") << false << Changes {} << true << true << true << true << false << true;
}

void tst_Layer::hide()
{
    QFETCH(bool, notify);
    QFETCH(Changes, changes);
    QFETCH(bool, childVisible);
    QFETCH(bool, childKeepsFocus);
    QFETCH(bool, childKeepsGrab);
    QFETCH(bool, childKeepsSelection);
    QFETCH(bool, repainted);
    QFETCH(bool, visibleAfterParentCycle);

    Fixture f;
    QVERIFY(f.ready());
    f.child->setFocus();
    f.child->setSelected(true);
    f.child->grabMouse();
    QCOMPARE(f.scene.focusItem(), f.child);
    QCOMPARE(f.scene.mouseGrabberItem(), f.child);
    QCOMPARE(f.childPixel(), kRed);
    f.settle();
    // Qt's polish of a newly shown item sends a visibility change of its own.
    f.layer->changes.clear();

    f.layer->hide(notify);
    QVERIFY(!f.layer->isVisible());
    QCOMPARE(f.layer->changes, changes);
    QCOMPARE(f.child->isVisible(), childVisible);
    QCOMPARE(f.scene.focusItem() == f.child, childKeepsFocus);
    QCOMPARE(f.scene.mouseGrabberItem() == f.child, childKeepsGrab);
    QCOMPARE(f.child->isSelected(), childKeepsSelection);
    QCOMPARE(f.paintsAfterWait() > 0, repainted);

    // Whatever repaints next leaves the layer's subtree out.
    QCOMPARE(f.childPixel(), qRgb(255, 255, 255));

    // Qt shows again only children it did not see hidden explicitly.
    f.parent->hide();
    f.parent->show();
    QCOMPARE(f.layer->isVisible(), visibleAfterParentCycle);
}

void tst_Layer::showAfterQtHide_data()
{
    QTest::addColumn<bool>("notify");
    QTest::addColumn<Changes>("changes");
    QTest::addColumn<bool>("childVisible");
    QTest::addColumn<bool>("repainted");
    QTest::addColumn<bool>("visibleAfterParentCycle");

    QTest::newRow("Qt's show") << true
                               << Changes { QGraphicsItem::ItemVisibleChange,
                                      QGraphicsItem::ItemVisibleHasChanged }
                               << true << true << true;
    // The flag alone: Qt's explicitly-hidden mark stays, so a parent's hide and show leave
    // the layer hidden.
    QTest::newRow("direct") << false << Changes {} << false << false << false;
}

void tst_Layer::showAfterQtHide()
{
    QFETCH(bool, notify);
    QFETCH(Changes, changes);
    QFETCH(bool, childVisible);
    QFETCH(bool, repainted);
    QFETCH(bool, visibleAfterParentCycle);

    Fixture f;
    QVERIFY(f.ready());
    f.layer->hide(true);
    QVERIFY(!f.child->isVisible());
    f.settle();
    f.layer->changes.clear();

    f.layer->show(notify);
    QVERIFY(f.layer->isVisible());
    QCOMPARE(f.layer->changes, changes);
    QCOMPARE(f.child->isVisible(), childVisible);
    QCOMPARE(f.paintsAfterWait() > 0, repainted);
    QCOMPARE(f.childPixel(), childVisible ? kRed : qRgb(255, 255, 255));

    f.parent->hide();
    f.parent->show();
    QCOMPARE(f.layer->isVisible(), visibleAfterParentCycle);
}

// A direct show after a direct hide brings the children back, but only once something else
// repaints the view.
void tst_Layer::directShowRevealsAtNextRepaint()
{
    Fixture f;
    QVERIFY(f.ready());
    f.layer->hide(false);
    QCOMPARE(f.childPixel(), qRgb(255, 255, 255));
    f.settle();
    f.layer->changes.clear();

    f.layer->show(false);
    QVERIFY(f.layer->isVisible());
    QVERIFY(f.child->isVisible());
    QVERIFY(f.layer->changes.isEmpty());
    QCOMPARE(f.paintsAfterWait(), 0);
    QCOMPARE(f.childPixel(), kRed);

    // Showing a shown layer directly is a no-op too.
    f.layer->show(false);
    QVERIFY(f.layer->isVisible());
    QVERIFY(f.layer->changes.isEmpty());
}

// With notify, a layer goes through exactly what a plain item goes through.
void tst_Layer::notifyModesMatchPlainItem()
{
    QGraphicsScene scene;
    auto *layer = new ObservedLayer;
    auto *plain = new ObservedRect(0, 0, 10, 10);
    scene.addItem(layer);
    scene.addItem(plain);
    auto *layerChild = new QGraphicsRectItem(0, 0, 5, 5, layer);
    auto *plainChild = new QGraphicsRectItem(0, 0, 5, 5, plain);
    auto *layerHidden = new QGraphicsRectItem(0, 0, 5, 5, layer);
    auto *plainHidden = new QGraphicsRectItem(0, 0, 5, 5, plain);
    layerHidden->hide();
    plainHidden->hide();

    layer->hide(true);
    plain->hide();
    QCOMPARE(layer->changes, plain->changes);
    QCOMPARE(layer->isVisible(), plain->isVisible());
    QCOMPARE(layerChild->isVisible(), plainChild->isVisible());

    layer->show(true);
    plain->show();
    QCOMPARE(layer->changes, plain->changes);
    QCOMPARE(layer->changes.size(), 4);
    QVERIFY(layer->isVisible());
    QVERIFY(layerChild->isVisible());
    QCOMPARE(layerHidden->isVisible(), plainHidden->isVisible());
    QVERIFY(!layerHidden->isVisible());

    // Qt's show of a shown item sends nothing; the layer's neither.
    layer->show(true);
    plain->show();
    QCOMPARE(layer->changes, plain->changes);
    QCOMPARE(layer->changes.size(), 4);
}

QTEST_MAIN(tst_Layer)
#include "tst_layer.moc"
