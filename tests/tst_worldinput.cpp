// Mouse input through the platform path, so that Qt builds double clicks and moves with
// buttons held as it does for real input.
#define QTEST_QPA_MOUSE_HANDLING

#include "Vesk/World.h"

#include "Standin.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QWheelEvent>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsScene>
#include <QtWidgets/QGraphicsSceneHoverEvent>
#include <QtWidgets/QGraphicsSceneMouseEvent>
#include <QtWidgets/QGraphicsSceneWheelEvent>
#include <QtWidgets/QGraphicsView>
#include <QtWidgets/QScrollBar>

#include <cstring>
#include <limits>
#include <type_traits>

// The signedness of each field, which the host's header leaves to its declarations.
static_assert(std::is_same<decltype(_VsUiMouseEvent::flags), std::uint32_t>::value, "flags unsigned");
static_assert(std::is_same<decltype(_VsUiMouseEvent::button), std::int32_t>::value, "button signed");
static_assert(std::is_same<decltype(_VsUiWheelEvent::delta), std::int32_t>::value, "delta signed");
static_assert(
    std::is_same<decltype(_VsUiKeyEvent::virtualKey), std::uint32_t>::value, "virtual key unsigned");
static_assert(std::is_same<decltype(_VsUiKeyEvent::keyCount), std::int32_t>::value, "count signed");
// Because each variant begins at offset 0, a test can read the type word through the union itself,
// through mouse or through key and get the same value.
static_assert(
    offsetof(_VsUiEvent, mouse) == 0 && offsetof(_VsUiEvent, wheel) == 0 && offsetof(_VsUiEvent, key) == 0,
    "every variant starts with the type word");

namespace {

// The handler is a plain function without a context argument, so it leaves its results in this
// list, which all tests share. init() empties it before each test, and tests empty it again to
// drop records caused by their own setup.
QVector<_VsUiEvent> records;
void capture(_VsUiEvent *event)
{
    // The whole union is copied by value, so tests can inspect a record after the handler has
    // returned and never depend on how long the pointed-to event lives.
    records << *event;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
// These are the two values that coordinates outside the 32-bit range are expected to clamp to.
const int kMax = std::numeric_limits<std::int32_t>::max();
const int kMin = std::numeric_limits<std::int32_t>::min();

// Expected pointer record, written out by hand. `last` is the button or the wheel delta;
// moves have none.
struct Pointer
{
    // The tables use 12 for a move or hover move, 13 for the wheel, 15 for a release, 16 for a
    // press and 17 for a double click. Enter (18), leave (19) and key records are checked in other
    // ways.
    int type;
    // x and y are the scene position less the display origin. The subtraction comes before the
    // truncation, so they can differ by one from sceneX and sceneY less the origin.
    int x;
    int y;
    int sceneX;
    int sceneY;
    // Expected bits are 0x01 for the left button held, 0x04 for Shift, 0x08 for Control and 0x20
    // for Alt. All four together make 0x2D. Other buttons and modifiers add nothing.
    unsigned flags;
    int last;
};

// Marks a Pointer whose last word is not to be compared. differs() skips the check when it sees
// this value, so it must not equal a button code or delta that a table really expects.
const int kNone = 0x7eadbeef;

} // namespace

// The macro has to stand at global scope, which is why the unnamed namespace closes before it and
// reopens after it. Without it neither Pointer nor QVector<Pointer> could be a column in a data
// table.
Q_DECLARE_METATYPE(Pointer)

namespace {

// Field by field, naming the first that differs.
QByteArray differs(const _VsUiEvent &got, const Pointer &want)
{
    // Wheel records are read through the mouse variant too. This relies on delta lying in the same
    // word as button, the seventh, as the word lists in wholeRecords_data() also expect.
    const _VsUiMouseEvent &m = got.mouse;
    // Both sides are widened to 64 bits so that signed coordinates and unsigned flags print with
    // their true value through one lambda.
    auto field = [](const char *name, qint64 g, qint64 w) {
        return QByteArray(name) + ": got " + QByteArray::number(g) + ", want " + QByteArray::number(w);
    };
    if (m.type != want.type)
        return field("type", m.type, want.type);
    if (m.x != want.x)
        return field("x", m.x, want.x);
    if (m.y != want.y)
        return field("y", m.y, want.y);
    if (m.sceneX != want.sceneX)
        return field("sceneX", m.sceneX, want.sceneX);
    if (m.sceneY != want.sceneY)
        return field("sceneY", m.sceneY, want.sceneY);
    if (m.flags != want.flags)
        return field("flags", m.flags, want.flags);
    // The word is the same for both variants, and only the label in the message depends on the
    // type.
    if (want.last != kNone && m.button != want.last)
        return field(want.type == 13 ? "delta" : "button", m.button, want.last);
    // An empty result means the record matches, and COMPARE_RECORDS tests for just that.
    return QByteArray();
}

// The expected list is variadic because the preprocessor splits a braced list at its commas. Both
// arguments are copied once, and the sizes are compared first so that the loop can't index past
// the shorter list. QCOMPARE and QVERIFY2 leave the enclosing function on failure, so use this in
// the test function itself; in a helper it would end only the helper.
#define COMPARE_RECORDS(got, ...)                                                                            \
    do {                                                                                                     \
        const QVector<_VsUiEvent> got_ = (got);                                                              \
        const QVector<Pointer> want_ = (__VA_ARGS__);                                                        \
        QCOMPARE(got_.size(), want_.size());                                                                 \
        for (int i_ = 0; i_ < got_.size(); ++i_) {                                                           \
            const QByteArray d_ = differs(got_[i_], want_[i_]);                                              \
            QVERIFY2(d_.isEmpty(), ("record " + QByteArray::number(i_) + " " + d_).constData());             \
        }                                                                                                    \
    } while (false)

int originReads()
{
    // Counts journal entries equal to this exact text since the journal was last cleared. A change
    // in how the call is logged would make the count 0, and the tests that expect a read would
    // fail.
    return Standin::journal().count(QStringLiteral("LuDispPubVars::get(null)"));
}

// Item position, screen positions and last scene position all differ from the scene position,
// so a record built from the wrong one shows.
const QPointF kItemPos(-777.25, -888.5);

// Gives the event several positions of which only the scene position is the right source. A record
// built from pos() would show about -777, -888, and one built from lastScenePos() would show -5,
// -5.
void decorate(QGraphicsSceneMouseEvent &event, const QPointF &scenePos)
{
    event.setScenePos(scenePos);
    event.setPos(kItemPos);
    event.setLastScenePos(QPointF(-5, -5));
}

// One scene event of `kind` through the scene to the world; returns its accepted state after.
bool deliver(QGraphicsScene &scene, Vesk::World *world, QEvent::Type kind, const QPointF &scenePos,
    Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
    const QPoint &screenPos, const QPoint &lastScreenPos, int delta, Qt::Orientation orientation,
    bool accepted)
{
    // Arguments that a kind has no use for are ignored: a hover event carries no buttons, and
    // delta and orientation reach only the wheel event. Callers can therefore pass one full set of
    // values for any kind.
    switch (kind) {
    case QEvent::GraphicsSceneMousePress:
    case QEvent::GraphicsSceneMouseRelease:
    case QEvent::GraphicsSceneMouseDoubleClick:
    case QEvent::GraphicsSceneMouseMove: {
        QGraphicsSceneMouseEvent event(kind);
        decorate(event, scenePos);
        event.setScreenPos(screenPos);
        // Whether a move gives a record hangs on this pair. Equal screen positions mean no record,
        // even when the scene position is new.
        event.setLastScreenPos(lastScreenPos);
        event.setButton(button);
        event.setButtons(buttons);
        event.setModifiers(modifiers);
        // The flag is set just before sending, so the value returned below shows whether handling
        // the event changed it.
        event.setAccepted(accepted);
        // sendEvent() hands the event straight to the item, with no hit test, hover tracking or
        // mouse grab. Positions may therefore lie far outside the world's rectangle.
        scene.sendEvent(world, &event);
        return event.isAccepted();
    }
    case QEvent::GraphicsSceneHoverEnter:
    case QEvent::GraphicsSceneHoverMove:
    case QEvent::GraphicsSceneHoverLeave: {
        QGraphicsSceneHoverEvent event(kind);
        event.setScenePos(scenePos);
        event.setPos(kItemPos);
        event.setScreenPos(screenPos);
        event.setLastScreenPos(lastScreenPos);
        event.setModifiers(modifiers);
        event.setAccepted(accepted);
        scene.sendEvent(world, &event);
        return event.isAccepted();
    }
    case QEvent::GraphicsSceneWheel: {
        QGraphicsSceneWheelEvent event(kind);
        event.setScenePos(scenePos);
        event.setPos(kItemPos);
        event.setScreenPos(screenPos);
        event.setButtons(buttons);
        event.setModifiers(modifiers);
        event.setDelta(delta);
        event.setOrientation(orientation);
        event.setAccepted(accepted);
        scene.sendEvent(world, &event);
        return event.isAccepted();
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // The argument 0x41 is the native virtual key, which the record is expected to carry. The
        // 38 before it is the native scan code. The count is left at Qt's default of 1.
        QKeyEvent event(kind, Qt::Key_A, modifiers, 38, 0x41, 0, QStringLiteral("a"));
        event.setAccepted(accepted);
        scene.sendEvent(world, &event);
        return event.isAccepted();
    }
    default:
        // qFatal() ends the program, so the return after the switch only satisfies the compiler.
        qFatal("no such event kind");
    }
    return false;
}

// Shows the view and activates its scene, which key focus needs. The scene is activated
// directly rather than through the window, whose activation another program on the display
// may take away.
bool exposeActive(QGraphicsView &view)
{
    // A scene gives an item real key focus only while it is active, so without this event the
    // setFocus() calls in the tests would not bring keys to the world.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(view.scene(), &activate);
    return QTest::qWaitForWindowExposed(&view) && view.scene()->isActive();
}

// A world alone in a scene, for synthetic scene events.
struct Synthetic
{
    QGraphicsScene scene { 0, 0, 400, 300 };
    // addItem() passes ownership to the scene, which deletes the world when the fixture goes away.
    // Tests must not delete it themselves.
    Vesk::World *world = new Vesk::World;

    Synthetic()
    {
        scene.addItem(world);
        world->setBoundingRect(QRectF(0, 0, 400, 300));
        world->setEventHandler(capture);
        // This comes last so that nothing logged while the world was being set up counts in
        // originReads() or in the check for an empty journal.
        Standin::clearJournal();
    }
};

// A frameless view at twice the scene's scale, so that view pixels land on half scene units:
// view point (241, 91) is scene (120.5, 45.5). The world covers the left three quarters.
struct Viewed
{
    // The scene is declared before the view, so members are destroyed in reverse and the view goes
    // before the scene it shows.
    QGraphicsScene scene { 0, 0, 200, 150 };
    QGraphicsView view { &scene };
    Vesk::World *world = new Vesk::World;

    Viewed()
    {
        scene.addItem(world);
        // The world ends at scene x 150, which is view x 300. Tests use view points beyond that,
        // such as 341 or 351, to be off the world but still in the view.
        world->setBoundingRect(QRectF(0, 0, 150, 150));
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The size is exactly the scene's 200 by 150 times two, so the scene fills the view with
        // no scroll offset and no centring margin.
        view.setFixedSize(400, 300);
        view.scale(2, 2);
        view.show();
    }

    bool ready()
    {
        if (!exposeActive(view))
            return false;
        // Away from the world, so every test enters it afresh.
        QTest::mouseMove(view.viewport(), QPoint(390, 290));
        // Drops anything the move may have recorded. No handler is installed by this fixture, so
        // each test sets its own after ready(), or none at all.
        records.clear();
        // The expected numbers in the tests rest on this mapping. If the platform gives the view
        // another size or offset, the test stops here rather than failing later with puzzling
        // coordinates.
        return view.mapToScene(QPoint(241, 91)) == QPointF(120.5, 45.5);
    }

    QWidget *viewport() { return view.viewport(); }
};

// Scrollable: the scene is taller than the view and the world covers its left half only.
struct Scrollable
{
    QGraphicsScene scene { 0, 0, 380, 2000 };
    QGraphicsView view { &scene };
    Vesk::World *world = new Vesk::World;

    Scrollable()
    {
        scene.addItem(world);
        // The world ends at x 190 of 380, so (100, 100) is over it and (300, 100) is beside it.
        world->setBoundingRect(QRectF(0, 0, 190, 2000));
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // The scroll bar's width is added so that the viewport keeps the full 380 pixels of the
        // scene, and view x equals scene x.
        view.setFixedSize(380 + view.verticalScrollBar()->sizeHint().width(), 300);
        view.show();
    }

    bool ready()
    {
        if (!exposeActive(view))
            return false;
        // Qt opens the view on the middle of the scene.
        view.verticalScrollBar()->setValue(0);
        // Starts the list empty. With the bar at 0 and no scaling, view and scene coordinates
        // agree, which the return value confirms before a test relies on it.
        records.clear();
        return view.verticalScrollBar()->value() == 0
            && view.mapToScene(QPoint(100, 100)) == QPointF(100, 100);
    }

    void wheel(
        const QPoint &at, const QPoint &angleDelta, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
    {
        // The angle delta is the only scroll amount given; the pixel delta is null. A positive y
        // turns the wheel up, so -120 is the step that would move a view standing at 0.
        QWheelEvent event(QPointF(at), QPointF(view.viewport()->mapToGlobal(at)), QPoint(), angleDelta,
            buttons, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &event);
    }

    // The view starts at 0, so any value above it means that an event got past the world and
    // scrolled the view.
    int scroll() const { return view.verticalScrollBar()->value(); }
};

} // namespace

class tst_WorldInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs init() before and cleanup() after each row of a data table, not just once per
    // test function, so rows can't pass state on to one another.
    void init();
    void cleanup();

    void pointerRecords_data();
    void pointerRecords();
    void enterAndLeave();
    void keyRecords_data();
    void keyRecords();
    void originReadEachTime();
    void wholeRecords_data();
    void wholeRecords();
    void acceptanceUntouched_data();
    void acceptanceUntouched();

    void deliveredPressMoveRelease();
    void deliveredDoubleClick_data();
    void deliveredDoubleClick();
    void pressGrabsWhateverButton_data();
    void pressGrabsWhateverButton();
    void deliveredHover();
    void deliveredWheel_data();
    void deliveredWheel();
    void wheelAndKeysDoNotScroll_data();
    void wheelAndKeysDoNotScroll();
    void deliveredKeys();
};

void tst_WorldInput::init()
{
    // Removes what an earlier row published or logged, including its display origin, so tests that
    // set no origin can expect x and y to equal the scene position.
    Standin::reset();
    records.clear();
}

void tst_WorldInput::cleanup()
{
    // The fixtures are locals of the test function, so their views are gone by now even if a check
    // returned early. A widget left over could still receive input meant for the next test.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_WorldInput::pointerRecords_data()
{
    // Values are streamed into a row by position, so the columns must keep the order used by the
    // row lambda and by the rows written out at the end.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QPointF>("scenePos");
    // False takes the origin away altogether, which is a different case from an origin published
    // as (0, 0).
    QTest::addColumn<bool>("originPublished");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPoint>("screenPos");
    QTest::addColumn<QPoint>("lastScreenPos");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("expectRecord");
    QTest::addColumn<Pointer>("want");

    const int press = QEvent::GraphicsSceneMousePress;
    const int release = QEvent::GraphicsSceneMouseRelease;
    const int dclick = QEvent::GraphicsSceneMouseDoubleClick;
    const int move = QEvent::GraphicsSceneMouseMove;
    const int hover = QEvent::GraphicsSceneHoverMove;
    const int wheel = QEvent::GraphicsSceneWheel;
    const int L = Qt::LeftButton, M = Qt::MiddleButton, R = Qt::RightButton;
    const int none = Qt::NoButton;
    const int shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier, alt = Qt::AltModifier;
    const int meta = Qt::MetaModifier, keypad = Qt::KeypadModifier;
    const int vertical = Qt::Vertical, horizontal = Qt::Horizontal;
    // The two points are one pixel apart. Passing s2 with s makes a move whose screen position
    // changed, and passing s twice makes one that didn't.
    const QPoint s(500, 400), s2(501, 400);

    // Fixes originPublished at true. Rows that need it false are therefore written out in full
    // below.
    auto row = [&](const char *name, int kind, QPointF p, QPoint origin, int button, int buttons, int mods,
                   QPoint screen, QPoint last, int delta, int orientation, bool expect, Pointer want) {
        QTest::newRow(name) << kind << p << true << origin << button << buttons << mods << screen << last
                            << delta << orientation << expect << want;
    };

    // Buttons and flags.
    row("press left, Shift (the worked example)", press, { 120.7, 45.2 }, { 100, 40 }, L, L, shift, s, s, 0,
        vertical, true, { 16, 20, 5, 120, 45, 0x05, 2 });
    // Press codes are 2 for left, 5 for middle and 8 for right. The flags stay 0 here because a
    // held middle button has no bit.
    row("press middle", press, { 1, 2 }, {}, M, M, 0, s, s, 0, vertical, true, { 16, 1, 2, 1, 2, 0, 5 });
    row("press right", press, { 1, 2 }, {}, R, R, 0, s, s, 0, vertical, true, { 16, 1, 2, 1, 2, 0, 8 });
    // The button word names the button that changed, and the flags tell what is held. Right
    // pressed with left down thus gives 8 together with 0x01.
    row("press right, left held", press, { 1, 2 }, {}, R, L | R, 0, s, s, 0, vertical, true,
        { 16, 1, 2, 1, 2, 0x01, 8 });
    row("press left, all three modifiers", press, { 1, 2 }, {}, L, L, shift | ctrl | alt, s, s, 0, vertical,
        true, { 16, 1, 2, 1, 2, 0x2D, 2 });
    // Meta and the keypad have no bit of their own, so only 0x01 for the left button is left.
    row("press left, Meta and keypad", press, { 1, 2 }, {}, L, L, meta | keypad, s, s, 0, vertical, true,
        { 16, 1, 2, 1, 2, 0x01, 2 });
    // A press of a button other than left, middle or right gives no record. The next row shows
    // that holding the left button at the same time doesn't change that.
    row("press back button", press, { 1, 2 }, {}, Qt::BackButton, Qt::BackButton, 0, s, s, 0, vertical, false,
        {});
    row("press forward button", press, { 1, 2 }, {}, Qt::ForwardButton, Qt::ForwardButton | L, 0, s, s, 0,
        vertical, false, {});
    row("press no button", press, { 1, 2 }, {}, none, none, 0, s, s, 0, vertical, false, {});
    // Release codes are 1, 4 and 7, one below the press codes. Qt's buttons no longer include the
    // one just released, so the flags are 0.
    row("release left", release, { 1, 2 }, {}, L, none, 0, s, s, 0, vertical, true, { 15, 1, 2, 1, 2, 0, 1 });
    row("release middle, Control", release, { 1, 2 }, {}, M, none, ctrl, s, s, 0, vertical, true,
        { 15, 1, 2, 1, 2, 0x08, 4 });
    // The left button is still down while the right one is released, so the flags are 0x01 for
    // left plus 0x20 for Alt, 0x21.
    row("release right, left held, Alt", release, { 1, 2 }, {}, R, L, alt, s, s, 0, vertical, true,
        { 15, 1, 2, 1, 2, 0x21, 7 });
    row("release task button", release, { 1, 2 }, {}, Qt::TaskButton, none, 0, s, s, 0, vertical, false, {});
    // A double click has the one code 3 for every button tried here. The flags can still tell left
    // from the others, as 0x01 appears only while left is held.
    row("double click left", dclick, { 3, 4 }, {}, L, L, 0, s, s, 0, vertical, true,
        { 17, 3, 4, 3, 4, 0x01, 3 });
    row("double click right", dclick, { 3, 4 }, {}, R, R, 0, s, s, 0, vertical, true,
        { 17, 3, 4, 3, 4, 0, 3 });
    row("double click middle, Control", dclick, { 3, 4 }, {}, M, M, ctrl, s, s, 0, vertical, true,
        { 17, 3, 4, 3, 4, 0x08, 3 });
    // Unlike a press or release, a double click isn't filtered by button, so the back button does
    // give a record.
    row("double click back button", dclick, { 3, 4 }, {}, Qt::BackButton, Qt::BackButton, 0, s, s, 0,
        vertical, true, { 17, 3, 4, 3, 4, 0, 3 });

    // Positions: truncation toward zero, the difference taken in double.
    row("10.5 less origin 20", press, { 10.5, -0.5 }, { 20, 0 }, L, L, 0, s, s, 0, vertical, true,
        { 16, -9, 0, 10, 0, 0x01, 2 });
    // Truncation toward zero turns -3.99 into -3, where rounding down would give -4.
    row("negative scene, no origin offset", press, { -3.99, 7.2 }, { 0, 0 }, L, L, 0, s, s, 0, vertical, true,
        { 16, -3, 7, -3, 7, 0x01, 2 });
    // Subtracting a negative origin adds: 5.5 + 10 is 15.5, cut to 15, and 5.5 + 20 is 25.5, cut
    // to 25.
    row("negative origin", release, { 5.5, 5.5 }, { -10, -20 }, L, none, 0, s, s, 0, vertical, true,
        { 15, 15, 25, 5, 5, 0, 1 });
    // The differences -0.75 and -0.25 both truncate to 0. Truncating first would give 0 - 1 = -1
    // and 99 - 100 = -1.
    row("origin beyond position", dclick, { 0.25, 99.75 }, { 1, 100 }, L, L, 0, s, s, 0, vertical, true,
        { 17, 0, 0, 0, 99, 0x01, 3 });

    // Moves: a record whenever the screen position changed, whatever the scene position.
    row("move, left held, Control", move, { 50.9, 60.1 }, { 50, 60 }, none, L, ctrl, s2, s, 0, vertical, true,
        { 12, 0, 0, 50, 60, 0x09, kNone });
    // Right and middle are both held, yet the flags are 0. The origin is published as (0, 0), so
    // both pairs of coordinates agree.
    row("move, right held only", move, { 50.9, 60.1 }, {}, none, R | M, 0, s2, s, 0, vertical, true,
        { 12, 50, 60, 50, 60, 0, kNone });
    // A change in one screen axis alone is enough for a record.
    row("move, screen y changed", move, { 1, 1 }, {}, none, none, 0, { 500, 401 }, s, 0, vertical, true,
        { 12, 1, 1, 1, 1, 0, kNone });
    row("move, screen unchanged", move, { 9, 9 }, {}, none, L, 0, s, s, 0, vertical, false, {});
    // A hover move gives the same type 12 as a mouse move. Here 7.5 - 2 and 8.5 - 3 are both 5.5,
    // cut to 5, and the modifiers add up to 0x04 + 0x08 + 0x20 = 0x2C.
    row("hover, all three modifiers", hover, { 7.5, 8.5 }, { 2, 3 }, none, none, shift | ctrl | alt, s2, s, 0,
        vertical, true, { 12, 5, 5, 7, 8, 0x2C, kNone });
    row("hover, Meta only", hover, { 7.5, 8.5 }, {}, none, none, meta, s2, s, 0, vertical, true,
        { 12, 7, 8, 7, 8, 0, kNone });
    row("hover, screen unchanged", hover, { 7.5, 8.5 }, {}, none, none, 0, s, s, 0, vertical, false, {});

    // Wheel.
    row("wheel, left held, all modifiers", wheel, { 30.5, 40.5 }, { 10, 10 }, none, L, shift | ctrl | alt, s,
        s, 120, vertical, true, { 13, 20, 30, 30, 40, 0x2D, 120 });
    // The delta passes through with its sign, and the held right button sets no flag.
    row("wheel back", wheel, { 30.5, 40.5 }, {}, none, R, 0, s, s, -240, vertical, true,
        { 13, 30, 40, 30, 40, 0, -240 });
    // The record holds no orientation, so a horizontal turn looks like a vertical one. A delta of
    // 15 also shows that values below a full step of 120 are passed on as they are.
    row("wheel horizontal", wheel, { 30.5, 40.5 }, {}, none, none, alt, s, s, 15, horizontal, true,
        { 13, 30, 40, 30, 40, 0x20, 15 });

    // Beyond the 32-bit range: the nearest end, NaN gives 0.
    row("1e300", press, { 1e300, -1e300 }, { 5, 5 }, L, L, 0, s, s, 0, vertical, true,
        { 16, kMax, kMin, kMax, kMin, 0x01, 2 });
    // Taking 5 from an infinity leaves it infinite, so the origin doesn't move x or y off the
    // clamped ends.
    row("infinities", wheel, { -kInf, kInf }, { 5, 5 }, none, none, 0, s, s, 1, vertical, true,
        { 13, kMin, kMax, kMin, kMax, 0, 1 });
    // NaN less the origin is still NaN, so x and y are 0 and not -5.
    row("NaN", move, { kNaN, kNaN }, { 5, 5 }, none, L, 0, s2, s, 0, vertical, true,
        { 12, 0, 0, 0, 0, 0x01, kNone });
    row("int32 ends", press, { 2147483647.5, -2147483648.5 }, {}, L, L, 0, s, s, 0, vertical, true,
        { 16, kMax, kMin, kMax, kMin, 0x01, 2 });
    // The scene position itself fits and is only truncated. The difference, 2147483000.5 + 1000,
    // passes the upper end, so x clamps alone, and y does the same at the lower end.
    row("origin pushes past the ends", press, { 2147483000.5, -2147483000.5 }, { -1000, 1000 }, L, L, 0, s, s,
        0, vertical, true, { 16, kMax, kMin, 2147483000, -2147483000, 0x01, 2 });
    // 0.5 less kMin is 2147483648.5, which clamps to kMax, while -0.5 less kMax is -2147483647.5
    // and still fits. Subtracting in 32-bit integers could overflow here.
    row("origin at the int32 ends", press, { 0.5, -0.5 }, { kMin, kMax }, L, L, 0, s, s, 0, vertical, true,
        { 16, kMax, -2147483647, 0, 0, 0x01, 2 });

    // One word at or past an end, the others ordinary, in each of the four places.
    row("sceneX exactly INT32_MIN", press, { -2147483648.0, 5.5 }, { -10, 2 }, L, L, 0, s, s, 0, vertical,
        true, { 16, -2147483638, 3, kMin, 5, 0x01, 2 });
    // The lower end itself is a valid result: -2147483000 - 648 is exactly -2147483648.
    row("y less origin exactly INT32_MIN", press, { 7.25, -2147483000.0 }, { 0, 648 }, L, L, 0, s, s, 0,
        vertical, true, { 16, 7, kMin, 7, -2147483000, 0x01, 2 });
    // Here the value passes the lower end by a fraction in sceneX and by more in x, while y is 1.5
    // - 1 = 0.5, cut to 0.
    row("-2147483648.5 in x", release, { -2147483648.5, 1.5 }, { 1, 1 }, L, none, 0, s, s, 0, vertical, true,
        { 15, kMin, 0, kMin, 1, 0, 1 });
    row("2147483647.9 in y", press, { 2.5, 2147483647.9 }, { 3, -1 }, L, L, 0, s, s, 0, vertical, true,
        { 16, 0, kMax, 2, 2147483647, 0x01, 2 });
    // sceneX is one past the upper end and clamps, but x is 2147483648 - 1 and fits exactly. Both
    // words hold the same number for different reasons.
    row("2147483648 in sceneX only", dclick, { 2147483648.0, -1.5 }, { 1, 0 }, L, L, 0, s, s, 0, vertical,
        true, { 17, 2147483647, -1, kMax, -1, 0x01, 3 });
    row("NaN in y only", hover, { 4.5, kNaN }, { 2, 2 }, none, none, 0, s2, s, 0, vertical, true,
        { 12, 2, 0, 4, 0, 0, kNone });
    // The y words must stay ordinary beside an infinite x: -6.5 + 1 is -5.5, cut to -5, and the
    // scene value is cut to -6.
    row("infinity in x only", wheel, { kInf, -6.5 }, { -1, -1 }, none, none, 0, s, s, 7, vertical, true,
        { 13, kMax, -5, kMax, -6, 0, 7 });
    row("minus infinity in y only", move, { 9.5, -kInf }, { 5, 5 }, none, L, 0, s2, s, 0, vertical, true,
        { 12, 4, kMin, 9, kMin, 0x01, kNone });

    // With no origin record the origin is 0, 0.
    QTest::newRow("no origin record, INT32_MIN and NaN")
        << release << QPointF(-2147483648.0, kNaN) << false << QPoint() << L << none << 0 << s << s << 0
        << vertical << true << Pointer { 15, kMin, 0, kMin, 0, 0, 1 };
    QTest::newRow("no origin record")
        << press << QPointF(120.7, 45.2) << false << QPoint() << L << L << 0 << s << s << 0 << vertical
        << true << Pointer { 16, 120, 45, 120, 45, 0x01, 2 };
    // Without an origin record the event is still reported, with x and y equal to the scene pair:
    // -8.5 is cut to -8 in both.
    QTest::newRow("no origin record, hover")
        << hover << QPointF(-8.5, 3.5) << false << QPoint() << none << none << 0 << s2 << s << 0 << vertical
        << true << Pointer { 12, -8, 3, -8, 3, 0, kNone };
}

void tst_WorldInput::pointerRecords()
{
    QFETCH(int, kind);
    QFETCH(QPointF, scenePos);
    QFETCH(bool, originPublished);
    QFETCH(QPoint, origin);
    QFETCH(int, button);
    QFETCH(int, buttons);
    QFETCH(int, modifiers);
    QFETCH(QPoint, screenPos);
    QFETCH(QPoint, lastScreenPos);
    QFETCH(int, delta);
    QFETCH(int, orientation);
    QFETCH(bool, expectRecord);
    QFETCH(Pointer, want);

    // Built before the origin is set, since its constructor ends by clearing the journal.
    Synthetic f;
    if (originPublished)
        Standin::setDisplayOrigin(origin.x(), origin.y());
    else
        Standin::clearDisplayOrigin();

    deliver(f.scene, f.world, QEvent::Type(kind), scenePos, Qt::MouseButton(button),
        Qt::MouseButtons(buttons), Qt::KeyboardModifiers(modifiers), screenPos, lastScreenPos, delta,
        Qt::Orientation(orientation), true);
    // Rows that expect no record are compared with an empty list, so a stray record fails on the
    // size.
    COMPARE_RECORDS(records, expectRecord ? QVector<Pointer> { want } : QVector<Pointer> {});
    // The origin is read once per record, for x and y alike.
    QCOMPARE(originReads(), expectRecord ? 1 : 0);
}

void tst_WorldInput::enterAndLeave()
{
    Synthetic f;
    // An origin is published, and the screen positions below differ, so that records without a
    // position come from the event type and not from missing input.
    Standin::setDisplayOrigin(3, 4);
    deliver(f.scene, f.world, QEvent::GraphicsSceneHoverEnter, { 10, 10 }, Qt::NoButton, Qt::NoButton,
        Qt::ShiftModifier, { 1, 1 }, { 2, 2 }, 0, Qt::Vertical, true);
    deliver(f.scene, f.world, QEvent::GraphicsSceneHoverLeave, { 10, 10 }, Qt::NoButton, Qt::NoButton,
        Qt::ShiftModifier, { 1, 1 }, { 2, 2 }, 0, Qt::Vertical, true);
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[0].type, 18);
    QCOMPARE(records[1].type, 19);
    // Type only: the kernel is not asked for the origin.
    QCOMPARE(originReads(), 0);
}

void tst_WorldInput::keyRecords_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<uint>("nativeVirtualKey");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("keyUp");
    QTest::addColumn<uint>("virtualKey");
    QTest::addColumn<int>("keyCount");

    const int press = QEvent::KeyPress, release = QEvent::KeyRelease;
    // A press is type 11 with keyUp 0, and a release is type 10 with keyUp 1.
    QTest::newRow("press A") << press << 0x41u << 1 << false << 11 << 0 << 0x41u << 1;
    QTest::newRow("release A") << release << 0x41u << 1 << false << 10 << 1 << 0x41u << 1;
    // Auto-repeat has no field in the record. It shows only through the count, which is passed on
    // as Qt gives it.
    QTest::newRow("auto-repeated press") << press << 0x25u << 3 << true << 11 << 0 << 0x25u << 3;
    QTest::newRow("auto-repeated release") << release << 0x25u << 2 << true << 10 << 1 << 0x25u << 2;
    // 65535 is the largest count an unsigned 16-bit value can hold. It must arrive as 65535 and
    // not as -1, and the key 0xFFFFFFFF must keep all its bits.
    QTest::newRow("press, count 65535 widened")
        << press << 0xFFFFFFFFu << 65535 << false << 11 << 0 << 0xFFFFFFFFu << 65535;
    QTest::newRow("release, count 65535 widened")
        << release << 0x80000000u << 65535 << false << 10 << 1 << 0x80000000u << 65535;
    // A native key of 0 and a count of 0 still produce a record.
    QTest::newRow("no native key") << release << 0u << 0 << false << 10 << 1 << 0u << 0;
}

// Only the native virtual key and the count reach the host; Qt's key, text and modifiers don't.
void tst_WorldInput::keyRecords()
{
    QFETCH(int, kind);
    QFETCH(uint, nativeVirtualKey);
    QFETCH(int, count);
    QFETCH(bool, autoRepeat);
    QFETCH(int, type);
    QFETCH(int, keyUp);
    QFETCH(uint, virtualKey);
    QFETCH(int, keyCount);

    Synthetic f;
    // Key_Left, the scan code 113, the native modifiers 0x11 and the text are chosen to disagree
    // with the row's native virtual key, so a record filled from the wrong one fails.
    QKeyEvent event(QEvent::Type(kind), Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier, 113,
        nativeVirtualKey, 0x11, QStringLiteral("x"), autoRepeat, ushort(count));
    f.scene.sendEvent(f.world, &event);
    QCOMPARE(records.size(), 1);
    const _VsUiKeyEvent &key = records[0].key;
    QCOMPARE(key.type, type);
    QCOMPARE(key.keyUp, keyUp);
    QCOMPARE(key.virtualKey, virtualKey);
    QCOMPARE(key.keyCount, keyCount);
    QCOMPARE(originReads(), 0);
}

// The origin is never cached: two events at the same place differ only in x and y.
void tst_WorldInput::originReadEachTime()
{
    Synthetic f;
    const QPoint s(1, 1), s2(2, 1);
    Standin::setDisplayOrigin(100, 40);
    deliver(f.scene, f.world, QEvent::GraphicsSceneMousePress, { 120.7, 45.2 }, Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier, s, s, 0, Qt::Vertical, true);
    // With the new origin the same point gives 120.7 + 5 = 125.7 and 45.2 - 7 = 38.2, so x and y
    // become 125 and 38 while the scene pair stays 120, 45.
    Standin::setDisplayOrigin(-5, 7);
    deliver(f.scene, f.world, QEvent::GraphicsSceneMousePress, { 120.7, 45.2 }, Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier, s, s, 0, Qt::Vertical, true);
    Standin::clearDisplayOrigin();
    deliver(f.scene, f.world, QEvent::GraphicsSceneHoverMove, { 120.7, 45.2 }, Qt::NoButton, Qt::NoButton,
        Qt::NoModifier, s2, s, 0, Qt::Vertical, true);
    // The origin now nearly equals the position. The remainders 0.7 and 0.2 truncate to 0, and the
    // scene pair is still unchanged.
    Standin::setDisplayOrigin(120, 45);
    deliver(f.scene, f.world, QEvent::GraphicsSceneWheel, { 120.7, 45.2 }, Qt::NoButton, Qt::NoButton,
        Qt::NoModifier, s, s, -120, Qt::Vertical, true);
    COMPARE_RECORDS(records,
        (QVector<Pointer> { { 16, 20, 5, 120, 45, 0x01, 2 }, { 16, 125, 38, 120, 45, 0x01, 2 },
            { 12, 120, 45, 120, 45, 0, kNone }, { 13, 0, 0, 120, 45, 0, -120 } }));
    // One read per event, including the hover sent while no origin was published: finding none
    // doesn't stop the next event from asking again.
    QCOMPARE(originReads(), 4);
}

// Fills a large stretch of the stack below the caller with a pattern, so that the frames of the
// next call start out dirty rather than, by luck, zero.
Q_NEVER_INLINE void dirtyStack()
{
    // volatile keeps the compiler from dropping writes to a buffer nobody reads. The function must
    // not be inlined, since only a frame that has been given up is reused by the next call.
    volatile unsigned char buffer[64 * 1024];
    for (std::size_t i = 0; i < sizeof buffer; ++i)
        buffer[i] = 0xA5;
}

void tst_WorldInput::wholeRecords_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPoint>("lastScreenPos");
    // The seven words of a record in memory order. Pointer events fill type, x, y, sceneX, sceneY,
    // flags, then button or delta; key events fill type, keyUp, virtualKey and keyCount, and the
    // remaining three are 0.
    QTest::addColumn<QVector<qint32>>("words");

    const int L = Qt::LeftButton, none = Qt::NoButton, shift = Qt::ShiftModifier;
    // wholeRecords() sends each event at screen position (1, 1), so moved differs from it and
    // still equals it. The two move rows need moved to give a record at all.
    const QPoint moved(2, 1), still(1, 1);
    // Scene (120.7, 45.2) less the origin (100, 40); the key events carry virtual key 0x41.
    QTest::newRow("enter") << int(QEvent::GraphicsSceneHoverEnter) << none << none << shift << moved
                           << QVector<qint32> { 18, 0, 0, 0, 0, 0, 0 };
    QTest::newRow("leave") << int(QEvent::GraphicsSceneHoverLeave) << none << none << shift << moved
                           << QVector<qint32> { 19, 0, 0, 0, 0, 0, 0 };
    // The last word is 0 for a move. The pointer tables skip that word by means of kNone, so it is
    // checked here.
    QTest::newRow("hover move") << int(QEvent::GraphicsSceneHoverMove) << none << none << shift << moved
                                << QVector<qint32> { 12, 20, 5, 120, 45, 0x04, 0 };
    QTest::newRow("mouse move") << int(QEvent::GraphicsSceneMouseMove) << none << L << 0 << moved
                                << QVector<qint32> { 12, 20, 5, 120, 45, 0x01, 0 };
    QTest::newRow("press") << int(QEvent::GraphicsSceneMousePress) << L << L << shift << still
                           << QVector<qint32> { 16, 20, 5, 120, 45, 0x05, 2 };
    QTest::newRow("release") << int(QEvent::GraphicsSceneMouseRelease) << L << none << 0 << still
                             << QVector<qint32> { 15, 20, 5, 120, 45, 0, 1 };
    QTest::newRow("double click") << int(QEvent::GraphicsSceneMouseDoubleClick) << L << L << 0 << still
                                  << QVector<qint32> { 17, 20, 5, 120, 45, 0x01, 3 };
    QTest::newRow("wheel") << int(QEvent::GraphicsSceneWheel) << none << L << shift << still
                           << QVector<qint32> { 13, 20, 5, 120, 45, 0x05, -120 };
    // The second word is keyUp, so it is 0 for this press and 1 for the release below.
    QTest::newRow("key press") << int(QEvent::KeyPress) << none << none << 0 << still
                               << QVector<qint32> { 11, 0, 0x41, 1, 0, 0, 0 };
    QTest::newRow("key release") << int(QEvent::KeyRelease) << none << none << 0 << still
                                 << QVector<qint32> { 10, 1, 0x41, 1, 0, 0, 0 };
}

// All 28 bytes of each record are defined: what a type does not use is 0, not stack contents.
void tst_WorldInput::wholeRecords()
{
    QFETCH(int, kind);
    QFETCH(int, button);
    QFETCH(int, buttons);
    QFETCH(int, modifiers);
    QFETCH(QPoint, lastScreenPos);
    QFETCH(QVector<qint32>, words);

    Synthetic f;
    Standin::setDisplayOrigin(100, 40);
    // This must stay directly before deliver(). Calls made in between could overwrite the pattern
    // with values of their own.
    dirtyStack();
    deliver(f.scene, f.world, QEvent::Type(kind), { 120.7, 45.2 }, Qt::MouseButton(button),
        Qt::MouseButtons(buttons), Qt::KeyboardModifiers(modifiers), { 1, 1 }, lastScreenPos, -120,
        Qt::Vertical, true);
    QCOMPARE(records.size(), 1);
    // Seven 32-bit words are the 28 bytes copied below, so every byte of the record takes part in
    // the comparison.
    QVector<qint32> got(7);
    std::memcpy(got.data(), &records[0], sizeof(_VsUiEvent));
    QCOMPARE(got, words);
}

void tst_WorldInput::acceptanceUntouched_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("handler");
    QTest::addColumn<bool>("recorded");

    // The recorded column tells whether a handler would see the event. The filtered rows use
    // buttons that give no record, because ignoring a button must not change the event's
    // acceptance either.
    const struct
    {
        const char *name;
        QEvent::Type kind;
        Qt::MouseButton button;
        bool recorded;
    } kinds[] = {
        { "press", QEvent::GraphicsSceneMousePress, Qt::LeftButton, true },
        { "press, filtered", QEvent::GraphicsSceneMousePress, Qt::ExtraButton5, false },
        { "release", QEvent::GraphicsSceneMouseRelease, Qt::RightButton, true },
        { "release, filtered", QEvent::GraphicsSceneMouseRelease, Qt::BackButton, false },
        { "double click", QEvent::GraphicsSceneMouseDoubleClick, Qt::LeftButton, true },
        { "move", QEvent::GraphicsSceneMouseMove, Qt::NoButton, true },
        { "hover enter", QEvent::GraphicsSceneHoverEnter, Qt::NoButton, true },
        { "hover move", QEvent::GraphicsSceneHoverMove, Qt::NoButton, true },
        { "hover leave", QEvent::GraphicsSceneHoverLeave, Qt::NoButton, true },
        { "wheel", QEvent::GraphicsSceneWheel, Qt::NoButton, true },
        { "key press", QEvent::KeyPress, Qt::NoButton, true },
        { "key release", QEvent::KeyRelease, Qt::NoButton, true },
    };
    for (const auto &k : kinds) {
        // Each kind gets one row with a handler and one without, and a record is expected only if
        // there is a handler and the kind isn't filtered.
        for (bool handler : { true, false }) {
            QTest::newRow(qPrintable(QString::fromLatin1(k.name) + (handler ? "" : ", no handler")))
                << int(k.kind) << int(k.button) << handler << (handler && k.recorded);
        }
    }
}

// Every event keeps the acceptance Qt delivered it with; no handler means no effect at all.
void tst_WorldInput::acceptanceUntouched()
{
    QFETCH(int, kind);
    QFETCH(int, button);
    QFETCH(bool, handler);
    QFETCH(bool, recorded);

    // The fixture installs capture, so the rows without a handler have to take it away again.
    Synthetic f;
    if (!handler)
        f.world->setEventHandler(nullptr);
    // Both starting values are needed: a world that always accepted would pass with true alone,
    // and one that always ignored would pass with false alone.
    for (bool accepted : { true, false }) {
        records.clear();
        const bool after
            = deliver(f.scene, f.world, QEvent::Type(kind), { 1.5, 2.5 }, Qt::MouseButton(button),
                Qt::MouseButtons(button), Qt::NoModifier, { 3, 3 }, { 4, 4 }, 120, Qt::Vertical, accepted);
        QCOMPARE(after, accepted);
        QCOMPARE(records.size(), recorded ? 1 : 0);
    }
    if (!handler)
        QVERIFY(Standin::journal().isEmpty());
}

// Real delivery from here on: QTest input on a shown view's viewport.

void tst_WorldInput::deliveredPressMoveRelease()
{
    Viewed f;
    // ready() comes before the handler is set, so the pointer is parked off the world before
    // anything can be recorded.
    QVERIFY(f.ready());
    f.world->setEventHandler(capture);
    Standin::setDisplayOrigin(100, 40);
    // Brings the pointer to the press position first. The enter and move this causes are cleared
    // below, leaving the press as the only record.
    QTest::mouseMove(f.viewport(), QPoint(241, 91));
    records.clear();

    // View (241, 91) is scene (120.5, 45.5). Less the origin that is (20.5, 5.5), hence 20, 5
    // beside 120, 45. The flags are 0x01 for left plus 0x04 for Shift.
    QTest::mousePress(f.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(241, 91));
    COMPARE_RECORDS(records, QVector<Pointer> { { 16, 20, 5, 120, 45, 0x05, 2 } });
    QCOMPARE(f.scene.mouseGrabberItem(), f.world);

    // Off the world's rectangle: the grab still brings the move and the release.
    records.clear();
    // View (341, 121) is scene (170.5, 60.5), past the world's right edge at 150. Without the grab
    // made by the press, the scene would not send this move to the world.
    QTest::mouseMove(f.viewport(), QPoint(341, 121));
    COMPARE_RECORDS(records, QVector<Pointer> { { 12, 70, 20, 170, 60, 0x01, kNone } });
    records.clear();
    QTest::mouseRelease(f.viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(341, 121));
    // Released off the world, the pointer has left it.
    QCOMPARE(records.size(), 2);
    // Only the release is compared field by field. The leave that follows it carries no position,
    // so its type is checked alone.
    COMPARE_RECORDS(records.mid(0, 1), QVector<Pointer> { { 15, 70, 20, 170, 60, 0x08, 1 } });
    QCOMPARE(records[1].type, 19);
    QCOMPARE(f.scene.mouseGrabberItem(), nullptr);
}

void tst_WorldInput::deliveredDoubleClick_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QVector<Pointer>>("want");

    // Qt's second press becomes the double click: it is not also reported as a press.
    QTest::newRow("left") << int(Qt::LeftButton)
                          << QVector<Pointer> { { 16, 50, 25, 50, 25, 0x01, 2 }, { 15, 50, 25, 50, 25, 0, 1 },
                                 { 17, 50, 25, 50, 25, 0x01, 3 }, { 15, 50, 25, 50, 25, 0, 1 } };
    // The button codes run 8, 7, 3, 7: press, release, double click, release. The flags stay 0
    // throughout because the left button isn't held.
    QTest::newRow("right") << int(Qt::RightButton)
                           << QVector<Pointer> { { 16, 50, 25, 50, 25, 0, 8 }, { 15, 50, 25, 50, 25, 0, 7 },
                                  { 17, 50, 25, 50, 25, 0, 3 }, { 15, 50, 25, 50, 25, 0, 7 } };
    QTest::newRow("middle") << int(Qt::MiddleButton)
                            << QVector<Pointer> { { 16, 50, 25, 50, 25, 0, 5 }, { 15, 50, 25, 50, 25, 0, 4 },
                                   { 17, 50, 25, 50, 25, 0, 3 }, { 15, 50, 25, 50, 25, 0, 4 } };
}

void tst_WorldInput::deliveredDoubleClick()
{
    QFETCH(int, button);
    QFETCH(QVector<Pointer>, want);

    Viewed f;
    QVERIFY(f.ready());
    f.world->setEventHandler(capture);
    // The pointer arrives first so that enter and move stay out of the list. View (101, 51) is
    // scene (50.5, 25.5), and with no origin set both pairs come out as 50, 25.
    QTest::mouseMove(f.viewport(), QPoint(101, 51));
    records.clear();
    QTest::mouseDClick(f.viewport(), Qt::MouseButton(button), Qt::NoModifier, QPoint(101, 51));
    COMPARE_RECORDS(records, want);
}

void tst_WorldInput::pressGrabsWhateverButton_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("handler");
    QTest::addColumn<QVector<Pointer>>("want");

    const QVector<Pointer> nothing;
    QTest::newRow("left") << int(Qt::LeftButton) << true
                          << QVector<Pointer> { { 16, 10, 10, 10, 10, 0x01, 2 },
                                 { 15, 10, 10, 10, 10, 0, 1 } };
    QTest::newRow("right") << int(Qt::RightButton) << true
                           << QVector<Pointer> { { 16, 10, 10, 10, 10, 0, 8 }, { 15, 10, 10, 10, 10, 0, 7 } };
    // No record is expected, yet the test still requires the world to be the grabber. Filtering a
    // button concerns the handler only, not what Qt sees.
    QTest::newRow("side button") << int(Qt::XButton1) << true << nothing;
    QTest::newRow("left, no handler") << int(Qt::LeftButton) << false << nothing;
    QTest::newRow("side button, no handler") << int(Qt::XButton2) << false << nothing;
}

// Qt makes the item that keeps a press accepted its mouse grabber; the world never refuses one.
void tst_WorldInput::pressGrabsWhateverButton()
{
    QFETCH(int, button);
    QFETCH(bool, handler);
    QFETCH(QVector<Pointer>, want);

    Viewed f;
    QVERIFY(f.ready());
    // The view fixture installs no handler, so leaving this out is enough for the rows without
    // one.
    if (handler)
        f.world->setEventHandler(capture);
    QTest::mouseMove(f.viewport(), QPoint(21, 21));
    records.clear();
    QTest::mousePress(f.viewport(), Qt::MouseButton(button), Qt::NoModifier, QPoint(21, 21));
    // Checked between press and release, since the scene gives the grab up when the last button is
    // released.
    QCOMPARE(f.scene.mouseGrabberItem(), f.world);
    QTest::mouseRelease(f.viewport(), Qt::MouseButton(button), Qt::NoModifier, QPoint(21, 21));
    QCOMPARE(f.scene.mouseGrabberItem(), nullptr);
    COMPARE_RECORDS(records, want);
}

// Moving in, across and out: enter, moves, leave; and no repaint of the world for any of it.
void tst_WorldInput::deliveredHover()
{
    Viewed f;
    QVERIFY(f.ready());
    f.world->setEventHandler(capture);
    // Until the view has stopped painting the world.
    for (int i = 0; i < 30 && (i == 0 || Standin::journal().contains(QStringLiteral("diDrawWorld()"))); ++i) {
        // Each pass clears the journal and waits 100 ms, and the loop ends once a pass logs no
        // drawing of the world, or after 30 passes. Otherwise a late first paint could be taken
        // for a repaint caused by hovering.
        Standin::clearJournal();
        QTest::qWait(100);
    }
    Standin::clearJournal();

    Standin::setDisplayOrigin(-10, 5);
    // The first move onto the world gives two records, an enter and a move. Scene (50.5, 25.5)
    // less the origin (-10, 5) is (60.5, 20.5), cut to 60, 20.
    QTest::mouseMove(f.viewport(), QPoint(101, 51));
    Standin::clearDisplayOrigin();
    // With the origin gone, scene (51.5, 25.5) is reported as 51, 25 in both pairs.
    QTest::mouseMove(f.viewport(), QPoint(103, 51));
    // The same place again: Qt's event carries an unchanged screen position.
    QTest::mouseMove(f.viewport(), QPoint(103, 51));
    // View x 351 is scene x 175.5, beyond the world, so this gives a leave and no move.
    QTest::mouseMove(f.viewport(), QPoint(351, 51));
    QVector<int> types;
    for (const _VsUiEvent &record : records)
        types << record.type;
    QCOMPARE(types, (QVector<int> { 18, 12, 12, 19 }));
    COMPARE_RECORDS(records.mid(1, 2),
        (QVector<Pointer> { { 12, 60, 20, 50, 25, 0, kNone }, { 12, 51, 25, 51, 25, 0, kNone } }));

    // A repaint would be queued and not done at once, so the event loop has to run before the
    // journal can show that there was none.
    QTest::qWait(150);
    for (const QString &line : Standin::journal())
        QVERIFY2(!line.startsWith(QLatin1String("diEnterPaint")), "hovering repainted the world");
}

void tst_WorldInput::deliveredWheel_data()
{
    QTest::addColumn<QPoint>("angleDelta");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<Pointer>("want");

    const int all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // View (100, 100) is scene (100, 100), and less the origin (30, -20) that is 70, 120.
    QTest::newRow("down, left held, all modifiers")
        << QPoint(0, -120) << int(Qt::LeftButton) << all << Pointer { 13, 70, 120, 100, 100, 0x2D, -120 };
    QTest::newRow("up, right held") << QPoint(0, 240) << int(Qt::RightButton) << 0
                                    << Pointer { 13, 70, 120, 100, 100, 0, 240 };
    // The delta is taken from the x angle here, as the y angle is 0.
    QTest::newRow("horizontal, Shift") << QPoint(120, 0) << int(Qt::NoButton) << int(Qt::ShiftModifier)
                                       << Pointer { 13, 70, 120, 100, 100, 0x04, 120 };
}

void tst_WorldInput::deliveredWheel()
{
    QFETCH(QPoint, angleDelta);
    QFETCH(int, buttons);
    QFETCH(int, modifiers);
    QFETCH(Pointer, want);

    Scrollable f;
    QVERIFY(f.ready());
    f.world->setEventHandler(capture);
    Standin::setDisplayOrigin(30, -20);
    f.wheel(QPoint(100, 100), angleDelta, Qt::MouseButtons(buttons), Qt::KeyboardModifiers(modifiers));
    COMPARE_RECORDS(records, QVector<Pointer> { want });
    // The downward row would have scrolled the view had the world let the event through.
    QCOMPARE(f.scroll(), 0);
}

void tst_WorldInput::wheelAndKeysDoNotScroll_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("handler");
    QTest::addColumn<bool>("focus");
    QTest::addColumn<bool>("scrolls");

    QTest::newRow("over the world") << QPoint(100, 100) << true << true << false;
    // The world must consume these events even when nobody listens, so the view is expected to
    // stay still here too.
    QTest::newRow("over the world, no handler") << QPoint(100, 100) << false << true << false;
    // The controls: away from the world and without its focus the view does scroll.
    QTest::newRow("beside the world, unfocused") << QPoint(300, 100) << true << false << true;
}

// Wheel and key events that reach the world are consumed by it.
void tst_WorldInput::wheelAndKeysDoNotScroll()
{
    QFETCH(QPoint, at);
    QFETCH(bool, handler);
    QFETCH(bool, focus);
    QFETCH(bool, scrolls);

    Scrollable f;
    QVERIFY(f.ready());
    if (handler)
        f.world->setEventHandler(capture);
    if (focus) {
        f.world->setFocus();
        // Confirms the focus before any key is sent. Without it the keys would scroll the view,
        // and the failure would point to the wrong cause.
        QCOMPARE(f.scene.focusItem(), f.world);
    }

    f.wheel(at, QPoint(0, -120), Qt::NoButton, Qt::NoModifier);
    QCOMPARE(f.scroll() > 0, scrolls);
    // Back to 0, so that each of the three checks measures its own event and not an earlier
    // scroll.
    f.view.verticalScrollBar()->setValue(0);

    QTest::keyClick(&f.view, Qt::Key_PageDown);
    QCOMPARE(f.scroll() > 0, scrolls);
    f.view.verticalScrollBar()->setValue(0);
    QTest::keyClick(&f.view, Qt::Key_Down);
    QCOMPARE(f.scroll() > 0, scrolls);

    // The five records are one for the wheel and a press and a release for each of the two keys.
    // Where the view scrolls, the events must have missed the world, so nothing is recorded.
    if (!handler || scrolls)
        QVERIFY(records.isEmpty());
    else
        QCOMPARE(records.size(), 5);
}

void tst_WorldInput::deliveredKeys()
{
    Viewed f;
    QVERIFY(f.ready());
    f.world->setEventHandler(capture);
    // The view fixture made the scene active in ready(), which this focus relies on.
    f.world->setFocus();
    QCOMPARE(f.scene.focusItem(), f.world);

    // QTest gives no native key; the count is Qt's 1.
    QTest::keyClick(&f.view, Qt::Key_A);
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[0].key.type, 11);
    QCOMPARE(records[0].key.keyUp, 0);
    QCOMPARE(records[0].key.virtualKey, 0u);
    QCOMPARE(records[0].key.keyCount, 1);
    QCOMPARE(records[1].key.type, 10);
    QCOMPARE(records[1].key.keyUp, 1);
    QCOMPARE(records[1].key.virtualKey, 0u);
    QCOMPARE(records[1].key.keyCount, 1);

    // A platform event with its native key, through the view and the scene.
    records.clear();
    // Built by hand because it needs a native key, auto-repeat and a count of 2. The text is two
    // characters long, yet one record is expected, with the count in keyCount.
    QKeyEvent native(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, 56, 0x42, 0, QStringLiteral("bb"), true, 2);
    QApplication::sendEvent(&f.view, &native);
    QVERIFY(native.isAccepted());
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].key.type, 11);
    QCOMPARE(records[0].key.keyUp, 0);
    QCOMPARE(records[0].key.virtualKey, 0x42u);
    QCOMPARE(records[0].key.keyCount, 2);

    // Without focus no key reaches the world.
    records.clear();
    // The scene stays active and the handler stays set, so the missing focus alone accounts for
    // the empty list.
    f.world->clearFocus();
    QTest::keyClick(&f.view, Qt::Key_A);
    QVERIFY(records.isEmpty());
}

// Defines main(), which creates the QApplication that the views need and runs the slots. The class
// with Q_OBJECT is declared in a source file, so its moc output has to be included after it.
QTEST_MAIN(tst_WorldInput)
#include "tst_worldinput.moc"
