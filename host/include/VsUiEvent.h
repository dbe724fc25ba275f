#pragma once

// The host's input-event record: seven 32-bit words behind a common type code.

#include <cstddef>
#include <cstdint>

struct _VsUiMouseEvent
{
    std::int32_t type; // 12, 15, 16 or 17
    std::int32_t x; // scene x less the display origin's x
    std::int32_t y; // scene y less the display origin's y
    std::int32_t sceneX;
    std::int32_t sceneY;
    std::uint32_t flags; // 0x01 left button, 0x04 Shift, 0x08 Control, 0x20 Alt
    std::int32_t button; // 0 for moves
};

struct _VsUiWheelEvent
{
    std::int32_t type; // 13
    std::int32_t x;
    std::int32_t y;
    std::int32_t sceneX;
    std::int32_t sceneY;
    std::uint32_t flags;
    std::int32_t delta;
};

struct _VsUiKeyEvent
{
    std::int32_t type; // 10 released, 11 pressed
    std::int32_t keyUp; // 0 press, 1 release
    std::uint32_t virtualKey; // platform virtual-key code
    std::int32_t keyCount;
};

union _VsUiEvent
{
    std::int32_t type;
    _VsUiMouseEvent mouse;
    _VsUiWheelEvent wheel;
    _VsUiKeyEvent key;
    std::int32_t words[7];
};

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
