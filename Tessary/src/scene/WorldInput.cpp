// Translation of Qt input on the world into the host's _VsUiEvent records. No override calls
// the base handler or touches the event's accepted state: that keeps the world the mouse
// grabber after any press and makes it consume wheel and key events.
#include "Vesk/World.h"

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

// Shift 0x04, Control 0x08, Alt 0x20: Qt's Shift and Control bits shifted down together,
// its Alt bit on its own.
std::uint32_t modifierFlags(Qt::KeyboardModifiers modifiers)
{
    const std::uint32_t bits = modifiers;
    return ((bits >> 23) & 0x0C) | ((bits >> 22) & 0x20);
}

std::uint32_t buttonFlags(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton) ? kLeftButtonFlag : 0;
}

// Button state and modifiers, for the mouse and wheel events that carry both.
template <typename Event> std::uint32_t pointerFlags(const Event *event)
{
    return buttonFlags(event->buttons()) | modifierFlags(event->modifiers());
}

// No button state for a hover move: modifiers only.
std::uint32_t pointerFlags(const QGraphicsSceneHoverEvent *event)
{
    return modifierFlags(event->modifiers());
}

// 0 for a button that has no code; pressed and released codes differ by one.
std::int32_t releasedCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::MiddleButton:
        return 4;
    case Qt::RightButton:
        return 7;
    default:
        return 0;
    }
}

// Every word 0, so that a field the record's type does not use carries nothing of this
// library's stack to the host.
_VsUiEvent blankRecord()
{
    _VsUiEvent record;
    std::memset(&record, 0, sizeof record);
    return record;
}

// Fields at offsets 0 to 20, shared by the mouse and wheel variants. The display origin is
// read afresh for each event, once, so that x and y come from the same one; with no origin
// record published it is taken as 0, 0. The difference from the origin is taken in double,
// so x is not sceneX less the origin.
template <typename Record, typename Event>
Q_ALWAYS_INLINE void fillPointer(Record &record, std::int32_t type, const Event *event)
{
    const LuDispOrigin *origin = LuDispPubVars::get(nullptr).origin;
    record.type = type;
    record.flags = pointerFlags(event);
    const QPointF scenePos = event->scenePos();
    const double originX = origin ? origin->x : 0;
    const double originY = origin ? origin->y : 0;
    record.x = toInt32(scenePos.x() - originX);
    record.y = toInt32(scenePos.y() - originY);
    record.sceneX = toInt32(scenePos.x());
    record.sceneY = toInt32(scenePos.y());
}

// The pointer senders below are out of line, so that the handlers stay a test and a tail
// call. A pointer record writes all seven words: the last is the button code, the wheel
// delta, or 0 for a move.

// A move: a record only when the screen position changed.
template <typename Event> Q_NEVER_INLINE void sendMove(Handler handler, const Event *event)
{
    if (event->screenPos() == event->lastScreenPos())
        return;
    _VsUiEvent record;
    record.mouse.button = 0;
    fillPointer(record.mouse, PointerMoved, event);
    handler(&record);
}

// Press and release: a record only for the three buttons that have codes.
template <std::int32_t type>
Q_NEVER_INLINE void sendButton(Handler handler, const QGraphicsSceneMouseEvent *event)
{
    const std::int32_t released = releasedCode(event->button());
    if (!released)
        return;
    _VsUiEvent record;
    record.mouse.button = type == ButtonPressed ? released + 1 : released;
    fillPointer(record.mouse, type, event);
    handler(&record);
}

// One code for a double click, whichever button.
Q_NEVER_INLINE void sendDoubleClick(Handler handler, const QGraphicsSceneMouseEvent *event)
{
    _VsUiEvent record;
    record.mouse.button = kDoubleClickButton;
    fillPointer(record.mouse, ButtonDoubleClicked, event);
    handler(&record);
}

Q_NEVER_INLINE void sendWheel(Handler handler, const QGraphicsSceneWheelEvent *event)
{
    _VsUiEvent record;
    record.wheel.delta = event->delta();
    fillPointer(record.wheel, WheelTurned, event);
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
    if (m_handler)
        sendMove(m_handler, event);
}

void World::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_handler)
        sendMove(m_handler, event);
}

void World::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_handler)
        sendButton<ButtonPressed>(m_handler, event);
}

void World::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_handler)
        sendButton<ButtonReleased>(m_handler, event);
}

void World::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_handler)
        sendDoubleClick(m_handler, event);
}

void World::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    if (m_handler)
        sendWheel(m_handler, event);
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
