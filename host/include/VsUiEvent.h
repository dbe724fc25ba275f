#pragma once

/// \file
/// The host's input-event record: seven 32-bit words behind a common type code, the same
/// offsets on every target. The codes are listed in Vesk/World.h.

#include <cstddef>
#include <cstdint>

/// The pointer variant: moves, presses, releases and double clicks.
struct _VsUiMouseEvent
{
    std::int32_t type; ///< Byte 0: 12, 15, 16 or 17.
    std::int32_t x; ///< Byte 4: scene x less the display origin's x.
    std::int32_t y; ///< Byte 8: scene y less the display origin's y.
    std::int32_t sceneX; ///< Byte 12: scene x.
    std::int32_t sceneY; ///< Byte 16: scene y.
    std::uint32_t flags; ///< Byte 20: 0x01 left button, 0x04 Shift, 0x08 Control, 0x20 Alt, ...
    std::int32_t button; ///< Byte 24: the button's code, 0 for moves.
};

/// The wheel variant.
struct _VsUiWheelEvent
{
    std::int32_t type; ///< Byte 0: 13.
    std::int32_t x; ///< Byte 4: scene x less the display origin's x.
    std::int32_t y; ///< Byte 8: scene y less the display origin's y.
    std::int32_t sceneX; ///< Byte 12: scene x.
    std::int32_t sceneY; ///< Byte 16: scene y.
    std::uint32_t flags; ///< Byte 20: buttons held and modifiers, as in _VsUiMouseEvent.
    std::int32_t delta; ///< Byte 24: the wheel's turn, in eighths of a degree.
};

/// The key variant.
struct _VsUiKeyEvent
{
    std::int32_t type; ///< Byte 0: 10 released, 11 pressed.
    std::int32_t keyUp; ///< Byte 4: 0 press, 1 release.
    std::uint32_t virtualKey; ///< Byte 8: platform virtual-key code.
    std::int32_t keyCount; ///< Byte 12: the number of keys the event stands for.
};

/// One input record, 28 bytes: the variant is told by its common type code.
union _VsUiEvent
{
    std::int32_t type; ///< Byte 0: the record's type code.
    _VsUiMouseEvent mouse; ///< Types 12, 15, 16 and 17.
    _VsUiWheelEvent wheel; ///< Type 13.
    _VsUiKeyEvent key; ///< Types 10 and 11.
    std::int32_t words[7]; ///< The record as seven words.
};

/// The handler that Vesk::World::setEventHandler installs.
using VsUiEventHandler = void (*)(_VsUiEvent *);

static_assert(sizeof(_VsUiEvent) == 28 && alignof(_VsUiEvent) == 4, "_VsUiEvent is seven 32-bit words");
static_assert(offsetof(_VsUiMouseEvent, x) == 4 && offsetof(_VsUiMouseEvent, y) == 8
        && offsetof(_VsUiMouseEvent, sceneX) == 12 && offsetof(_VsUiMouseEvent, sceneY) == 16
        && offsetof(_VsUiMouseEvent, flags) == 20 && offsetof(_VsUiMouseEvent, button) == 24,
    "mouse variant layout");
static_assert(
    offsetof(_VsUiWheelEvent, flags) == 20 && offsetof(_VsUiWheelEvent, delta) == 24, "wheel variant layout");
static_assert(offsetof(_VsUiKeyEvent, keyUp) == 4 && offsetof(_VsUiKeyEvent, virtualKey) == 8
        && offsetof(_VsUiKeyEvent, keyCount) == 12,
    "key variant layout");
