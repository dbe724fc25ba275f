// What Tessary needs of VsUiEvent.h. The "//|" lines are that header as the integration guide
// gives it; each TESSARY_NEED row names, after "//", the declaration its checks stand for.
// clang-format off
#include "Need.h"

#include <VsUiEvent.h>

//| #pragma once
//|
//| // The host's input-event record: seven 32-bit words behind a common type code, the same
//| // offsets on 32-bit and 64-bit targets. Tessary fills one for each input event and passes it
//| // to the handler installed with Vesk::World::setEventHandler.
//|
//| #include <cstdint>
//|
//| // Moves, presses, releases and double clicks.
//| struct _VsUiMouseEvent
//| {
#if TESSARY_NEED(1) // std::int32_t _VsUiMouseEvent::type;  // at byte 0
//|     std::int32_t type; // byte 0: 12, 15, 16 or 17
TESSARY_NEED_TYPE(std::int32_t, _VsUiMouseEvent::type);
TESSARY_NEED_OFFSET(_VsUiMouseEvent, type, 0);
#endif
#if TESSARY_NEED(2) // std::int32_t _VsUiMouseEvent::x;  // at byte 4
//|     std::int32_t x; // byte 4: scene x less the display origin's x
TESSARY_NEED_TYPE(std::int32_t, _VsUiMouseEvent::x);
TESSARY_NEED_OFFSET(_VsUiMouseEvent, x, 4);
#endif
#if TESSARY_NEED(3) // std::int32_t _VsUiMouseEvent::y;  // at byte 8
//|     std::int32_t y; // byte 8: scene y less the display origin's y
TESSARY_NEED_TYPE(std::int32_t, _VsUiMouseEvent::y);
TESSARY_NEED_OFFSET(_VsUiMouseEvent, y, 8);
#endif
#if TESSARY_NEED(4) // std::int32_t _VsUiMouseEvent::sceneX;  // at byte 12
//|     std::int32_t sceneX; // byte 12
TESSARY_NEED_TYPE(std::int32_t, _VsUiMouseEvent::sceneX);
TESSARY_NEED_OFFSET(_VsUiMouseEvent, sceneX, 12);
#endif
#if TESSARY_NEED(5) // std::int32_t _VsUiMouseEvent::sceneY;  // at byte 16
//|     std::int32_t sceneY; // byte 16
TESSARY_NEED_TYPE(std::int32_t, _VsUiMouseEvent::sceneY);
TESSARY_NEED_OFFSET(_VsUiMouseEvent, sceneY, 16);
#endif
#if TESSARY_NEED(6) // std::uint32_t _VsUiMouseEvent::flags;  // at byte 20
//|     std::uint32_t flags; // byte 20: buttons held and modifiers
TESSARY_NEED_TYPE(std::uint32_t, _VsUiMouseEvent::flags);
TESSARY_NEED_OFFSET(_VsUiMouseEvent, flags, 20);
#endif
#if TESSARY_NEED(7) // std::int32_t _VsUiMouseEvent::button;  // at byte 24
//|     std::int32_t button; // byte 24: the button's code, 0 for moves
TESSARY_NEED_TYPE(std::int32_t, _VsUiMouseEvent::button);
TESSARY_NEED_OFFSET(_VsUiMouseEvent, button, 24);
#endif
//| };
//|
//| // Wheel turns.
//| struct _VsUiWheelEvent
//| {
#if TESSARY_NEED(8) // std::int32_t _VsUiWheelEvent::type;  // at byte 0
//|     std::int32_t type; // byte 0: 13
TESSARY_NEED_TYPE(std::int32_t, _VsUiWheelEvent::type);
TESSARY_NEED_OFFSET(_VsUiWheelEvent, type, 0);
#endif
#if TESSARY_NEED(9) // std::int32_t _VsUiWheelEvent::x;  // at byte 4
//|     std::int32_t x; // byte 4
TESSARY_NEED_TYPE(std::int32_t, _VsUiWheelEvent::x);
TESSARY_NEED_OFFSET(_VsUiWheelEvent, x, 4);
#endif
#if TESSARY_NEED(10) // std::int32_t _VsUiWheelEvent::y;  // at byte 8
//|     std::int32_t y; // byte 8
TESSARY_NEED_TYPE(std::int32_t, _VsUiWheelEvent::y);
TESSARY_NEED_OFFSET(_VsUiWheelEvent, y, 8);
#endif
#if TESSARY_NEED(11) // std::int32_t _VsUiWheelEvent::sceneX;  // at byte 12
//|     std::int32_t sceneX; // byte 12
TESSARY_NEED_TYPE(std::int32_t, _VsUiWheelEvent::sceneX);
TESSARY_NEED_OFFSET(_VsUiWheelEvent, sceneX, 12);
#endif
#if TESSARY_NEED(12) // std::int32_t _VsUiWheelEvent::sceneY;  // at byte 16
//|     std::int32_t sceneY; // byte 16
TESSARY_NEED_TYPE(std::int32_t, _VsUiWheelEvent::sceneY);
TESSARY_NEED_OFFSET(_VsUiWheelEvent, sceneY, 16);
#endif
#if TESSARY_NEED(13) // std::uint32_t _VsUiWheelEvent::flags;  // at byte 20
//|     std::uint32_t flags; // byte 20
TESSARY_NEED_TYPE(std::uint32_t, _VsUiWheelEvent::flags);
TESSARY_NEED_OFFSET(_VsUiWheelEvent, flags, 20);
#endif
#if TESSARY_NEED(14) // std::int32_t _VsUiWheelEvent::delta;  // at byte 24
//|     std::int32_t delta; // byte 24
TESSARY_NEED_TYPE(std::int32_t, _VsUiWheelEvent::delta);
TESSARY_NEED_OFFSET(_VsUiWheelEvent, delta, 24);
#endif
//| };
//|
//| // Key presses and releases.
//| struct _VsUiKeyEvent
//| {
#if TESSARY_NEED(15) // std::int32_t _VsUiKeyEvent::type;  // at byte 0
//|     std::int32_t type; // byte 0: 10 released, 11 pressed
TESSARY_NEED_TYPE(std::int32_t, _VsUiKeyEvent::type);
TESSARY_NEED_OFFSET(_VsUiKeyEvent, type, 0);
#endif
#if TESSARY_NEED(16) // std::int32_t _VsUiKeyEvent::keyUp;  // at byte 4
//|     std::int32_t keyUp; // byte 4: 0 press, 1 release
TESSARY_NEED_TYPE(std::int32_t, _VsUiKeyEvent::keyUp);
TESSARY_NEED_OFFSET(_VsUiKeyEvent, keyUp, 4);
#endif
#if TESSARY_NEED(17) // std::uint32_t _VsUiKeyEvent::virtualKey;  // at byte 8
//|     std::uint32_t virtualKey; // byte 8: platform virtual-key code
TESSARY_NEED_TYPE(std::uint32_t, _VsUiKeyEvent::virtualKey);
TESSARY_NEED_OFFSET(_VsUiKeyEvent, virtualKey, 8);
#endif
#if TESSARY_NEED(18) // std::int32_t _VsUiKeyEvent::keyCount;  // at byte 12
//|     std::int32_t keyCount; // byte 12
TESSARY_NEED_TYPE(std::int32_t, _VsUiKeyEvent::keyCount);
TESSARY_NEED_OFFSET(_VsUiKeyEvent, keyCount, 12);
#endif
//| };
//|
#if TESSARY_NEED(19) // union _VsUiEvent;  // a union of 28 bytes, aligned to 4
//| union _VsUiEvent
static_assert(std::is_union<_VsUiEvent>::value, "_VsUiEvent is a union");
static_assert(sizeof(_VsUiEvent) == 28 && alignof(_VsUiEvent) == 4, "_VsUiEvent is seven 32-bit words");
#endif
//| {
#if TESSARY_NEED(20) // std::int32_t _VsUiEvent::type;
//|     std::int32_t type;
TESSARY_NEED_TYPE(std::int32_t, _VsUiEvent::type);
#endif
#if TESSARY_NEED(21) // _VsUiMouseEvent _VsUiEvent::mouse;
//|     _VsUiMouseEvent mouse;
TESSARY_NEED_TYPE(_VsUiMouseEvent, _VsUiEvent::mouse);
#endif
#if TESSARY_NEED(22) // _VsUiWheelEvent _VsUiEvent::wheel;
//|     _VsUiWheelEvent wheel;
TESSARY_NEED_TYPE(_VsUiWheelEvent, _VsUiEvent::wheel);
#endif
#if TESSARY_NEED(23) // _VsUiKeyEvent _VsUiEvent::key;
//|     _VsUiKeyEvent key;
TESSARY_NEED_TYPE(_VsUiKeyEvent, _VsUiEvent::key);
#endif
#if TESSARY_NEED(24) // std::int32_t _VsUiEvent::words[7];
//|     std::int32_t words[7];
TESSARY_NEED_TYPE(std::int32_t [7], _VsUiEvent::words);
#endif
//| };
