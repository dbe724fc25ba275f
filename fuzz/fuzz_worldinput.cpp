// Hostile input for the world: arbitrary bytes become Qt scene events of all ten kinds
// (positions NaN, infinite, huge or tiny, any buttons and modifiers, deltas, keys), display
// origins, bounding rectangles and paints, delivered to a World in a Scene. Every record the
// handler gets is checked against the translation's tables, the words its type does not use
// included (they are 0); the sanitizers catch the rest.

#include "Standin.h"
#include "Vesk/Scene.h"
#include "Vesk/World.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsSceneHoverEvent>
#include <QtWidgets/QGraphicsSceneMouseEvent>
#include <QtWidgets/QGraphicsSceneWheelEvent>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Aborting, rather than returning, ends the run at the first mismatch, so the fuzzer keeps the
// input that led to it. Callers rely on never getting control back.
[[noreturn]] void fail(const char *what, long long got, long long expected)
{
    std::fprintf(stderr, "fuzz_worldinput: %s: got %lld, expected %lld\n", what, got, expected);
    std::abort();
}

// Both sides widen to long long before they are compared, so a signed -1 and an unsigned
// 4294967295 count as different instead of matching after a 32-bit conversion.
void check(const char *what, long long got, long long expected)
{
    if (got != expected)
        fail(what, got, expected);
}

// The saturating truncation the kernel's integers must follow, written independently of
// the library: toward zero, clamped to the 32-bit range, NaN as 0.
std::int32_t expectedInt(double value)
{
    // NaN has to go first: it fails both range comparisons below and would reach the cast, which
    // is undefined for it.
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    // Clamping comes before the cast because converting an out-of-range double to an integer is
    // undefined. 2147483647.5 truncates to 2147483647 and returns here; -3.99 passes both limits
    // and becomes -3.
    if (t >= 2147483647.0)
        return 2147483647;
    if (t <= -2147483648.0)
        return -2147483647 - 1;
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // be an int literal.
    return std::int32_t(t);
}

// Reads the input front to back; past the end everything is zero.
class Bytes
{
public:
    // Keeps only a pointer to the input, so the data must outlive the reader. The order in which
    // callers read is the input format: moving a read changes what a saved input replays as.
    Bytes(const std::uint8_t *data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    bool atEnd() const { return m_pos >= m_size; }

    // Takes the next sizeof(T) bytes in the machine's byte order. A value cut short by the end
    // keeps the bytes it got and zeros for the rest, and m_pos stops at m_size. T must be
    // trivially copyable, as the bytes are copied over it.
    template <typename T> T raw()
    {
        T value {};
        std::uint8_t buffer[sizeof(T)] = {};
        for (std::size_t i = 0; i < sizeof(T) && m_pos < m_size; ++i)
            buffer[i] = m_data[m_pos++];
        std::memcpy(&value, buffer, sizeof(T));
        return value;
    }

    std::uint8_t byte() { return raw<std::uint8_t>(); }

    // Mostly the awkward values, sometimes any bit pattern at all.
    double real()
    {
        static const double awkward[] = {
            std::numeric_limits<double>::quiet_NaN(),
            std::numeric_limits<double>::infinity(),
            -std::numeric_limits<double>::infinity(),
            std::numeric_limits<double>::max(),
            -std::numeric_limits<double>::max(),
            std::numeric_limits<double>::denorm_min(),
            2147483647.0,
            2147483647.5,
            2147483648.0,
            -2147483648.0,
            -2147483648.5,
            -2147483649.0,
            4294967296.0,
            1e300,
            -0.0,
            0.5,
            -0.5,
            -3.99,
            10.5,
            120.7,
        };
        // The selector picks the source. 0 to 19 index the table; 20 to 127 give a 16-bit integer
        // plus selector/128, so 64 followed by -3 gives -2.5; 128 and above take eight raw bytes.
        // Once the input is used up the selector is 0, so the result is NaN and not 0.0.
        const std::uint8_t selector = byte();
        constexpr std::uint8_t kAwkward = sizeof(awkward) / sizeof(awkward[0]);
        if (selector < kAwkward)
            return awkward[selector];
        if (selector < 128)
            return double(raw<std::int16_t>()) + double(selector) / 128.0;
        return raw<double>();
    }

    Qt::MouseButton button()
    {
        static const Qt::MouseButton buttons[]
            = { Qt::NoButton, Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::BackButton,
                  Qt::ForwardButton, Qt::TaskButton, Qt::ExtraButton4, Qt::ExtraButton24 };
        const std::uint8_t selector = byte();
        if (selector < sizeof(buttons) / sizeof(buttons[0]))
            return buttons[selector];
        // Any other selector takes 32 raw bits, so combinations of buttons and values Qt does not
        // name are tried as well.
        return Qt::MouseButton(raw<std::uint32_t>());
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// Global because the handler is a plain function with no argument for a context. It is emptied
// before each step, so its size is the number of records that one step made.
std::vector<_VsUiEvent> records;

void recordHandler(_VsUiEvent *event)
{
    records.push_back(*event);
}

struct Harness
{
    Vesk::Scene scene;
    std::int32_t originX = 0;
    std::int32_t originY = 0;
};

// A pointer, so that the scene can be built after the QApplication; a static object would be
// constructed before main() and so before it.
Harness *harness = nullptr;

// Modifiers other than these three must leave no trace in the flags. Shift with Alt gives 0x24;
// Meta alone gives 0.
std::uint32_t expectedModifierFlags(Qt::KeyboardModifiers modifiers)
{
    return ((modifiers & Qt::ShiftModifier) ? 0x04u : 0u) | ((modifiers & Qt::ControlModifier) ? 0x08u : 0u)
        | ((modifiers & Qt::AltModifier) ? 0x20u : 0u);
}

void checkPointer(const _VsUiEvent &r, std::int32_t type, const QPointF &p, std::uint32_t flags)
{
    check("type", r.mouse.type, type);
    check("sceneX", r.mouse.sceneX, expectedInt(p.x()));
    check("sceneY", r.mouse.sceneY, expectedInt(p.y()));
    // The origin is subtracted as a double and the difference truncated afterwards. With p.x()
    // 10.5 and origin 11 the result is -0.5, hence 0, while sceneX is 10; truncating first would
    // give -1. It also keeps the subtraction from overflowing 32 bits.
    check("x", r.mouse.x, expectedInt(p.x() - double(harness->originX)));
    check("y", r.mouse.y, expectedInt(p.y() - double(harness->originY)));
    // 0x2D is the left-button bit 0x01 joined with the modifier bits 0x04, 0x08 and 0x20. The next
    // check would catch a stray bit too, but this one reports it by itself.
    check("flags outside the table", r.mouse.flags & ~0x2Du, 0);
    check("flags", r.mouse.flags, flags);
}

// The words of a record from `first` to the last hold nothing: its type does not use them.
void checkUnused(const _VsUiEvent &r, int first)
{
    for (int i = first; i < 7; ++i)
        check("unused word", r.words[i], 0);
}

// One record, or none when `expected` is false; returns it for the caller's own checks.
const _VsUiEvent *takeRecord(bool expected)
{
    if (!expected) {
        check("records for a filtered event", long(records.size()), 0);
        return nullptr;
    }
    check("records per event", long(records.size()), 1);
    return &records.front();
}

// The common fields are read for every kind, used or not. Kinds 0 to 2 are hover events, 3 to 6
// mouse events and 7 the wheel.
void pointerEvent(Bytes &in, int kind)
{
    Vesk::World *world = harness->scene.world();
    const QPointF scenePos(in.real(), in.real());
    const QPoint screenPos(in.raw<std::int16_t>(), in.raw<std::int16_t>());
    // Half of the byte values repeat the screen position, so the case of a move that goes nowhere
    // comes up often instead of by rare coincidence.
    const QPoint lastScreenPos
        = (in.byte() & 1) ? screenPos : QPoint(in.raw<std::int16_t>(), in.raw<std::int16_t>());
    const Qt::MouseButton button = in.button();
    const Qt::MouseButtons buttons(in.raw<std::uint32_t>());
    const Qt::KeyboardModifiers modifiers(in.raw<std::uint32_t>());
    const std::uint32_t leftFlag = (buttons & Qt::LeftButton) ? 0x01u : 0u;
    // Movement is judged by the screen positions alone. A move event without it must make no
    // record, whatever its scene position is.
    const bool moved = screenPos != lastScreenPos;

    if (kind <= 2) {
        static const QEvent::Type types[] = { QEvent::GraphicsSceneHoverEnter, QEvent::GraphicsSceneHoverMove,
            QEvent::GraphicsSceneHoverLeave };
        QGraphicsSceneHoverEvent event(types[kind]);
        event.setScenePos(scenePos);
        event.setScreenPos(screenPos);
        event.setLastScreenPos(lastScreenPos);
        event.setModifiers(modifiers);
        // The event goes straight to the item, with no search by position, so even a NaN position
        // reaches the world.
        harness->scene.sendEvent(world, &event);
        if (kind == 0) {
            const _VsUiEvent *r = takeRecord(true);
            check("hover enter type", r->type, 18);
            checkUnused(*r, 1);
        } else if (kind == 2) {
            const _VsUiEvent *r = takeRecord(true);
            check("hover leave type", r->type, 19);
            checkUnused(*r, 1);
        } else if (const _VsUiEvent *r = takeRecord(moved)) {
            // A hover move never reports buttons.
            checkPointer(*r, 12, scenePos, expectedModifierFlags(modifiers));
            checkUnused(*r, 6);
        }
        return;
    }

    if (kind == 7) {
        QGraphicsSceneWheelEvent event(QEvent::GraphicsSceneWheel);
        const std::int32_t delta = in.raw<std::int32_t>();
        event.setScenePos(scenePos);
        event.setScreenPos(screenPos);
        event.setButtons(buttons);
        event.setModifiers(modifiers);
        event.setDelta(delta);
        // The orientation varies, but the expected record is the same for both values.
        event.setOrientation((in.byte() & 1) ? Qt::Horizontal : Qt::Vertical);
        harness->scene.sendEvent(world, &event);
        const _VsUiEvent *r = takeRecord(true);
        checkPointer(*r, 13, scenePos, leftFlag | expectedModifierFlags(modifiers));
        check("wheel delta", r->wheel.delta, delta);
        return;
    }

    // The three None entries are padding that lets kind index the table directly; kinds 0 to 2
    // have returned by now.
    static const QEvent::Type types[] = { QEvent::None, QEvent::None, QEvent::None,
        QEvent::GraphicsSceneMousePress, QEvent::GraphicsSceneMouseMove, QEvent::GraphicsSceneMouseRelease,
        QEvent::GraphicsSceneMouseDoubleClick };
    QGraphicsSceneMouseEvent event(types[kind]);
    event.setScenePos(scenePos);
    event.setScreenPos(screenPos);
    event.setLastScreenPos(lastScreenPos);
    event.setButton(button);
    event.setButtons(buttons);
    event.setModifiers(modifiers);
    harness->scene.sendEvent(world, &event);

    // The left-button flag comes from the buttons held, not from the button that caused the event.
    // A left press whose held set lacks the left button expects code 2 with bit 0x01 clear.
    const std::uint32_t flags = leftFlag | expectedModifierFlags(modifiers);
    // Zero means that no record is expected: a press or release of a button other than these three
    // is filtered out.
    int pressed = 0;
    int released = 0;
    if (button == Qt::LeftButton) {
        pressed = 2;
        released = 1;
    } else if (button == Qt::MiddleButton) {
        pressed = 5;
        released = 4;
    } else if (button == Qt::RightButton) {
        pressed = 8;
        released = 7;
    }
    switch (kind) {
    case 3:
        if (const _VsUiEvent *r = takeRecord(pressed != 0)) {
            checkPointer(*r, 16, scenePos, flags);
            check("press button code", r->mouse.button, pressed);
        }
        break;
    case 4:
        if (const _VsUiEvent *r = takeRecord(moved)) {
            checkPointer(*r, 12, scenePos, flags);
            checkUnused(*r, 6);
        }
        break;
    case 5:
        if (const _VsUiEvent *r = takeRecord(released != 0)) {
            checkPointer(*r, 15, scenePos, flags);
            check("release button code", r->mouse.button, released);
        }
        break;
    default: {
        // A double click is reported for any button, and with the same code, unlike a press or
        // release.
        const _VsUiEvent *r = takeRecord(true);
        checkPointer(*r, 17, scenePos, flags);
        check("double-click button code", r->mouse.button, 3);
        break;
    }
    }
}

void keyEvent(Bytes &in, bool press)
{
    // Keeps the key below the bits Qt uses for modifiers, the lowest of which is 0x02000000.
    int key = int(in.raw<std::uint32_t>() & 0x01ffffff);
    // Qt's item delivery spends Tab and Backtab on focus changes; they never reach the world.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        key = Qt::Key_A;
    const Qt::KeyboardModifiers modifiers(in.raw<std::uint32_t>());
    const std::uint32_t scanCode = in.raw<std::uint32_t>();
    const std::uint32_t virtualKey = in.raw<std::uint32_t>();
    const std::uint16_t count = in.raw<std::uint16_t>();
    const bool autoRepeat = in.byte() & 1;
    QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, modifiers, scanCode, virtualKey, 0,
        QString(), autoRepeat, count);
    harness->scene.sendEvent(harness->scene.world(), &event);
    const _VsUiEvent *r = takeRecord(true);
    check("key type", r->key.type, press ? 11 : 10);
    check("keyUp", r->key.keyUp, press ? 0 : 1);
    // The record carries the native virtual key, not the Qt key. The modifiers, scan code and
    // auto-repeat vary too, but the checks expect no word for them.
    check("virtualKey", r->key.virtualKey, virtualKey);
    check("keyCount", r->key.keyCount, count);
    checkUnused(*r, 4);
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof(double)) == 0;
}

void boundingRect(Bytes &in)
{
    Vesk::World *world = harness->scene.world();
    const QRectF rect(in.real(), in.real(), in.real(), in.real());
    world->setBoundingRect(rect);
    // The kernel gets the size as saturated integers while the world keeps the doubles. A width of
    // 120.7 must arrive as 120 and 1e300 as 2147483647, yet boundingRect() must return both
    // unchanged.
    const QSize size = Standin::windowSize(Standin::currentEnvironment());
    check("diWinResize width", size.width(), expectedInt(rect.width()));
    check("diWinResize height", size.height(), expectedInt(rect.height()));
    const QRectF stored = world->boundingRect();
    check("rectangle stored whole",
        sameBits(stored.x(), rect.x()) && sameBits(stored.y(), rect.y())
            && sameBits(stored.width(), rect.width()) && sameBits(stored.height(), rect.height()),
        1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Scene events need no window and no GL.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Both live as long as the process, as a host's would: tearing Qt down at exit is not
    // what is under test, and its platform plugins leave a little behind when it is.
    new QApplication(*argc, *argv);
    harness = new Harness;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Standin::reset();
    Standin::setJournalEnabled(false);
    Bytes in(data, size);
    Vesk::World *world = harness->scene.world();
    world->setEventHandler(&recordHandler);
    harness->originX = 0;
    harness->originY = 0;

    // The end is tested only between steps, so the last step may run on zeros: the single byte 3
    // becomes a press at a NaN position with no button, which must make no record. The limit of
    // 256 bounds the time a long input takes.
    for (int steps = 0; !in.atEnd() && steps < 256; ++steps) {
        records.clear();
        // Byte 23 gives 23 % 13 = 10, an origin step. Kinds 8 and 9 are key press and release, 11
        // a bounding rectangle and 12 a paint.
        const int kind = in.byte() % 13;
        if (kind <= 7) {
            pointerEvent(in, kind);
        } else if (kind <= 9) {
            keyEvent(in, kind == 8);
        } else if (kind == 10) {
            // A published origin, or none: the translation then counts from 0, 0.
            if (in.byte() & 1) {
                harness->originX = in.raw<std::int32_t>();
                harness->originY = in.raw<std::int32_t>();
                Standin::setDisplayOrigin(harness->originX, harness->originY);
            } else {
                harness->originX = 0;
                harness->originY = 0;
                Standin::clearDisplayOrigin();
            }
        } else if (kind == 11) {
            boundingRect(in);
        } else {
            // No GL context is current: the kernel's paint bracket runs without drawing.
            world->paint(nullptr, nullptr, nullptr);
        }
    }
    records.clear();
    world->setEventHandler(nullptr);
    return 0;
}
