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

std::uint32_t modifierFlags(Qt::KeyboardModifiers modifiers)
{
    std::uint32_t flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= 0x04;
    if (modifiers & Qt::ControlModifier)
        flags |= 0x08;
    if (modifiers & Qt::AltModifier)
        flags |= 0x20;
    return flags;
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

// The display origin, read afresh each time. With no origin record published the origin
// is taken as 0, 0.
std::int32_t originX()
{
    const LuDispOrigin *origin = LuDispPubVars::get(nullptr).origin;
    return origin ? origin->x : 0;
}

std::int32_t originY()
{
    const LuDispOrigin *origin = LuDispPubVars::get(nullptr).origin;
    return origin ? origin->y : 0;
}

// Fields at offsets 0 to 20, shared by the mouse and wheel variants. The difference from the
// origin is taken in double, so x is not sceneX less the origin.
template <typename Record>
void fillPointer(Record &record, std::int32_t type, const QPointF &scenePos, std::uint32_t flags)
{
    record.type = type;
    record.sceneX = toInt32(scenePos.x());
    record.sceneY = toInt32(scenePos.y());
    record.x = toInt32(scenePos.x() - double(originX()));
    record.y = toInt32(scenePos.y() - double(originY()));
    record.flags = flags;
}

void fillKey(_VsUiKeyEvent &record, std::int32_t type, std::int32_t keyUp, const QKeyEvent *event)
{
    record.type = type;
    record.keyUp = keyUp;
    record.virtualKey = event->nativeVirtualKey();
    record.keyCount = event->count();
}

} // namespace

void World::hoverEnterEvent(QGraphicsSceneHoverEvent *)
{
    if (!m_handler)
        return;
    _VsUiEvent record;
    record.type = PointerEntered;
    m_handler(&record);
}

void World::hoverLeaveEvent(QGraphicsSceneHoverEvent *)
{
    if (!m_handler)
        return;
    _VsUiEvent record;
    record.type = PointerLeft;
    m_handler(&record);
}

void World::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    if (!m_handler || event->screenPos() == event->lastScreenPos())
        return;
    // No button state for a hover move: modifiers only.
    _VsUiEvent record;
    fillPointer(record.mouse, PointerMoved, event->scenePos(), modifierFlags(event->modifiers()));
    m_handler(&record);
}

void World::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_handler || event->screenPos() == event->lastScreenPos())
        return;
    _VsUiEvent record;
    fillPointer(record.mouse, PointerMoved, event->scenePos(), pointerFlags(event));
    m_handler(&record);
}

void World::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_handler)
        return;
    const std::int32_t released = releasedCode(event->button());
    if (!released)
        return;
    _VsUiEvent record;
    fillPointer(record.mouse, ButtonPressed, event->scenePos(), pointerFlags(event));
    record.mouse.button = released + 1;
    m_handler(&record);
}

void World::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_handler)
        return;
    const std::int32_t released = releasedCode(event->button());
    if (!released)
        return;
    _VsUiEvent record;
    fillPointer(record.mouse, ButtonReleased, event->scenePos(), pointerFlags(event));
    record.mouse.button = released;
    m_handler(&record);
}

void World::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_handler)
        return;
    // One code for a double click, whichever button.
    _VsUiEvent record;
    fillPointer(record.mouse, ButtonDoubleClicked, event->scenePos(), pointerFlags(event));
    record.mouse.button = kDoubleClickButton;
    m_handler(&record);
}

void World::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    if (!m_handler)
        return;
    _VsUiEvent record;
    fillPointer(record.wheel, WheelTurned, event->scenePos(), pointerFlags(event));
    record.wheel.delta = event->delta();
    m_handler(&record);
}

void World::keyPressEvent(QKeyEvent *event)
{
    if (!m_handler)
        return;
    _VsUiEvent record;
    fillKey(record.key, KeyPressed, 0, event);
    m_handler(&record);
}

void World::keyReleaseEvent(QKeyEvent *event)
{
    if (!m_handler)
        return;
    _VsUiEvent record;
    fillKey(record.key, KeyReleased, 1, event);
    m_handler(&record);
}

} // namespace Vesk
