// Translation of Qt input on the world into the host's _VsUiEvent records. No override calls
// the base handler or touches the event's accepted state: that keeps the world the mouse
// grabber after any press and makes it consume wheel and key events.
#include "Vesk/World.h"

#include "DevicePixels_p.h"
#include "Int32_p.h"

#include "KoDi/Kernel.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QGraphicsSceneHoverEvent>
#include <QtWidgets/QGraphicsSceneMouseEvent>
#include <QtWidgets/QGraphicsSceneWheelEvent>

#include <cstring>

namespace Vesk {

namespace {

enum Type : std::int32_t {
    KeyReleased = 10,
    KeyPressed = 11,
    PointerMoved = 12,
    WheelTurned = 13,
    ButtonReleased = 15,
    ButtonPressed = 16,
    ButtonDoubleClicked = 17,
    PointerEntered = 18,
    PointerLeft = 19,
};

constexpr std::uint32_t kLeftButtonFlag = 0x01;
constexpr std::int32_t kDoubleClickButton = 3;

using Handler = void (*)(_VsUiEvent *);

static_assert(
    Qt::ShiftModifier == 0x02000000 && Qt::ControlModifier == 0x04000000 && Qt::AltModifier == 0x08000000,
    "Qt's modifier bits");

// Shift 0x04, Control 0x08, Alt 0x20, for each combination of Qt's three adjacent bits: one
// lookup is shorter than shifting Alt apart from the other two.
constexpr std::uint8_t kModifierFlags[8] = { 0x00, 0x04, 0x08, 0x0C, 0x20, 0x24, 0x28, 0x2C };

std::uint32_t modifierFlags(Qt::KeyboardModifiers modifiers)
{
    return kModifierFlags[(std::uint32_t(modifiers) >> 25) & 7];
}

std::uint32_t buttonFlags(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton) ? kLeftButtonFlag : 0;
}

// Button state and modifiers, for the mouse and wheel events that carry both, whose flags
// sit at the same offset. The record's address goes to the handler, so it lives in memory:
// or-ing the second half into it there holds no register across the second call.
template <typename Event> Q_ALWAYS_INLINE void fillFlags(_VsUiEvent &record, const Event *event)
{
    record.mouse.flags = buttonFlags(event->buttons());
    record.mouse.flags |= modifierFlags(event->modifiers());
}

// No button state for a hover move: modifiers only.
Q_ALWAYS_INLINE void fillFlags(_VsUiEvent &record, const QGraphicsSceneHoverEvent *event)
{
    record.mouse.flags = modifierFlags(event->modifiers());
}

static_assert(Qt::LeftButton == 1 && Qt::RightButton == 2 && Qt::MiddleButton == 4, "Qt's button values");

// Codes by Qt's button value, 0 for a button that has none; a pressed code is the released
// one plus one. Tables, not a switch, so that the lookup needs no rebasing and no add.
constexpr std::int32_t kReleasedCodes[5] = { 0, 1, 7, 0, 4 };
constexpr std::int32_t kPressedCodes[5] = { 0, 2, 8, 0, 5 };

template <std::int32_t type> std::int32_t buttonCode(Qt::MouseButton button)
{
    const std::int32_t(&codes)[5] = type == ButtonPressed ? kPressedCodes : kReleasedCodes;
    return std::uint32_t(button) < 5 ? codes[button] : 0;
}

// Every word 0, so that a field the record's type does not use carries nothing of this
// library's stack to the host.
_VsUiEvent blankRecord()
{
    _VsUiEvent record;
    std::memset(&record, 0, sizeof record);
    return record;
}

// The ratio of the widget that the event came through (a view's viewport), else of the
// scene's first view, else 1: the record's x, y are in that widget's device pixels.
qreal eventRatio(const QGraphicsSceneEvent *event, const QGraphicsItem *item)
{
    if (const QWidget *widget = event->widget())
        return inputRatio(widget);
    return sceneViewRatio(item->scene());
}

// Fields at offsets 0 to 20, shared by the mouse and wheel variants. The display origin is
// read afresh for each event, once, so that x and y come from the same one; with no origin
// record published it is taken as 0, 0. It is read last, just before the conversion, so that
// no register holds its pointer across a call.
template <typename Event>
Q_ALWAYS_INLINE void fillPointer(
    _VsUiEvent &record, std::int32_t type, const Event *event, const QGraphicsItem *item)
{
    record.type = type;
    fillFlags(record, event);
    const QPointF scenePos = event->scenePos();
    const qreal ratio = eventRatio(event, item);
    toInt32Position(record.words + 1, scenePos, ratio, LuDispPubVars::get(nullptr).origin);
}

// Whether the screen position changed: both coordinates in one compare.
template <typename Event> Q_ALWAYS_INLINE bool moved(const Event *event)
{
    const QPoint now = event->screenPos();
    const QPoint last = event->lastScreenPos();
    return std::memcmp(&now, &last, sizeof now) != 0;
}

// A pointer record writes all seven words: the last is the button code, the wheel delta, or
// 0 for a move. The press, release, double-click and wheel senders are inlined into their
// overrides, one frame instead of two for every record. The move sender stays out of line:
// Qt's scene sends an unchanged hover move before each press, release and double click, and
// the move overrides drop it before calling the sender, in a smaller frame than a record needs.

template <typename Event>
Q_NEVER_INLINE void sendMove(Handler handler, const Event *event, const QGraphicsItem *item)
{
    _VsUiEvent record;
    record.mouse.button = 0;
    fillPointer(record, PointerMoved, event, item);
    handler(&record);
}

// Press and release: a record only for the three buttons that have codes.
template <std::int32_t type>
Q_ALWAYS_INLINE void sendButton(
    Handler handler, const QGraphicsSceneMouseEvent *event, const QGraphicsItem *item)
{
    const std::int32_t code = buttonCode<type>(event->button());
    if (!code)
        return;
    _VsUiEvent record;
    record.mouse.button = code;
    fillPointer(record, type, event, item);
    handler(&record);
}

// One code for a double click, whichever button.
Q_ALWAYS_INLINE void sendDoubleClick(
    Handler handler, const QGraphicsSceneMouseEvent *event, const QGraphicsItem *item)
{
    _VsUiEvent record;
    record.mouse.button = kDoubleClickButton;
    fillPointer(record, ButtonDoubleClicked, event, item);
    handler(&record);
}

Q_ALWAYS_INLINE void sendWheel(
    Handler handler, const QGraphicsSceneWheelEvent *event, const QGraphicsItem *item)
{
    _VsUiEvent record;
    record.wheel.delta = event->delta();
    fillPointer(record, WheelTurned, event, item);
    handler(&record);
}

// Key, enter and leave records leave words unused: those are 0.
void sendKey(Handler handler, std::int32_t type, std::int32_t keyUp, const QKeyEvent *event)
{
    _VsUiEvent record = blankRecord();
    record.key.type = type;
    record.key.keyUp = keyUp;
    record.key.virtualKey = event->nativeVirtualKey();
    record.key.keyCount = event->count();
    handler(&record);
}

void sendType(Handler handler, std::int32_t type)
{
    _VsUiEvent record = blankRecord();
    record.type = type;
    handler(&record);
}

} // namespace

void World::hoverEnterEvent(QGraphicsSceneHoverEvent *)
{
    if (m_handler)
        sendType(m_handler, PointerEntered);
}

void World::hoverLeaveEvent(QGraphicsSceneHoverEvent *)
{
    if (m_handler)
        sendType(m_handler, PointerLeft);
}

void World::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    if (m_handler && moved(event))
        sendMove(m_handler, event, this);
}

void World::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_handler && moved(event))
        sendMove(m_handler, event, this);
}

void World::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_handler)
        sendButton<ButtonPressed>(m_handler, event, this);
}

void World::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_handler)
        sendButton<ButtonReleased>(m_handler, event, this);
}

void World::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_handler)
        sendDoubleClick(m_handler, event, this);
}

void World::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    if (m_handler)
        sendWheel(m_handler, event, this);
}

void World::keyPressEvent(QKeyEvent *event)
{
    if (m_handler)
        sendKey(m_handler, KeyPressed, 0, event);
}

void World::keyReleaseEvent(QKeyEvent *event)
{
    if (m_handler)
        sendKey(m_handler, KeyReleased, 1, event);
}

} // namespace Vesk
