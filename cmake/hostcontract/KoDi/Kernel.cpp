// What Tessary needs of KoDi/Kernel.h. The "//|" lines are that header as the integration guide
// gives it; each TESSARY_NEED row names, after "//", the declaration its checks stand for.
// clang-format off
#include "../Need.h"

#include <KoDi/Kernel.h>

//| #pragma once
//|
//| // The display kernel's entry points, variables and variable blocks that Tessary uses. Every
//| // integer argument is 32-bit signed; no result is used except the two get()s.
//|
//| #include "HostGlobal.h"
//|
//| #include <cstddef>
//| #include <cstdint>
//|
//| // APIENTRY, OpenGL's calling convention: stdcall on 32-bit Windows, the default elsewhere.
//| #if defined(_WIN32)
//| #include <QtCore/qt_windows.h>
//| #elif !defined(APIENTRY)
//| #define APIENTRY
//| #endif
//|
#if TESSARY_NEED(1) // void diEnterPaint(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
//| HOST_EXPORT void diEnterPaint(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
TESSARY_NEED_FUNCTION(void (*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t), diEnterPaint);
#endif
#if TESSARY_NEED(2) // void diLeavePaint(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
//| HOST_EXPORT void diLeavePaint(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
TESSARY_NEED_FUNCTION(void (*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t), diLeavePaint);
#endif
#if TESSARY_NEED(3) // void diDrawWorld();
//| HOST_EXPORT void diDrawWorld();
TESSARY_NEED_FUNCTION(void (*)(), diDrawWorld);
#endif
#if TESSARY_NEED(4) // void diWinResize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
//| HOST_EXPORT void diWinResize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
TESSARY_NEED_FUNCTION(void (*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t), diWinResize);
#endif
#if TESSARY_NEED(5) // void diEnterUpdate(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
//| HOST_EXPORT void diEnterUpdate(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
TESSARY_NEED_FUNCTION(void (*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t), diEnterUpdate);
#endif
#if TESSARY_NEED(6) // void diLeaveUpdate(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
//| HOST_EXPORT void diLeaveUpdate(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
TESSARY_NEED_FUNCTION(void (*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t), diLeaveUpdate);
#endif
#if TESSARY_NEED(7) // void diDblBufferSwitch(std::int32_t on, std::int32_t mode);
//| HOST_EXPORT void diDblBufferSwitch(std::int32_t on, std::int32_t mode);
TESSARY_NEED_FUNCTION(void (*)(std::int32_t, std::int32_t), diDblBufferSwitch);
#endif
#if TESSARY_NEED(8) // void diEnterEcho();
//| HOST_EXPORT void diEnterEcho();
TESSARY_NEED_FUNCTION(void (*)(), diEnterEcho);
#endif
#if TESSARY_NEED(9) // void diLeaveEcho();
//| HOST_EXPORT void diLeaveEcho();
TESSARY_NEED_FUNCTION(void (*)(), diLeaveEcho);
#endif
#if TESSARY_NEED(10) // void diEchoOff();
//| HOST_EXPORT void diEchoOff();
TESSARY_NEED_FUNCTION(void (*)(), diEchoOff);
#endif
#if TESSARY_NEED(11) // void diEchoResume();
//| HOST_EXPORT void diEchoResume();
TESSARY_NEED_FUNCTION(void (*)(), diEchoResume);
#endif
#if TESSARY_NEED(12) // void ddRestoreMapping();
//| HOST_EXPORT void ddRestoreMapping();
TESSARY_NEED_FUNCTION(void (*)(), ddRestoreMapping);
#endif
#if TESSARY_NEED(13) // void ddSetPixelMapping(std::int32_t pixel, std::int32_t mode);
//| HOST_EXPORT void ddSetPixelMapping(std::int32_t pixel, std::int32_t mode);
TESSARY_NEED_FUNCTION(void (*)(std::int32_t, std::int32_t), ddSetPixelMapping);
#endif
#if TESSARY_NEED(14) // void diEnvMakeCurrent(const char *documentName);
//| HOST_EXPORT void diEnvMakeCurrent(const char *documentName);
TESSARY_NEED_FUNCTION(void (*)(const char *), diEnvMakeCurrent);
#endif
//|
//| // The id of the shader program the kernel believes bound; Tessary sets it to 0.
#if TESSARY_NEED(15) // extern int VgDspShdrActiveId;
//| HOST_EXPORT extern int VgDspShdrActiveId;
TESSARY_NEED_TYPE(int, VgDspShdrActiveId);
#endif
//| // Anti-aliasing level; below 2 the ground buffers get their own colour and depth textures.
#if TESSARY_NEED(16) // extern int VgAntiAliasLevel;
//| HOST_EXPORT extern int VgAntiAliasLevel;
TESSARY_NEED_TYPE(int, VgAntiAliasLevel);
#endif
//|
//| // KTX buffer-region extension, null when the kernel does not offer it. Kind 1 is colour,
//| // 2 depth. glDeleteBufferRegion is set whenever glNewBufferRegion is. Extension entries, so
//| // APIENTRY: a caller using another convention corrupts the stack on 32-bit Windows.
#if TESSARY_NEED(17) // extern unsigned int(APIENTRY *glNewBufferRegion)(unsigned int kind);
//| HOST_EXPORT extern unsigned int(APIENTRY *glNewBufferRegion)(unsigned int kind);
TESSARY_NEED_TYPE(unsigned int(TESSARY_NEED_STDCALL *)(unsigned int), glNewBufferRegion);
#endif
#if TESSARY_NEED(18) // extern void(APIENTRY *glDeleteBufferRegion)(unsigned int handle);
//| HOST_EXPORT extern void(APIENTRY *glDeleteBufferRegion)(unsigned int handle);
TESSARY_NEED_TYPE(void(TESSARY_NEED_STDCALL *)(unsigned int), glDeleteBufferRegion);
#endif
//|
//| // The origin record published through the public-variables block: the display origin.
//| struct LuDispOrigin
//| {
//|     std::int32_t reserved[2];
#if TESSARY_NEED(19) // std::int32_t LuDispOrigin::x;  // at byte 8
//|     std::int32_t x; // byte 8
TESSARY_NEED_TYPE(std::int32_t, LuDispOrigin::x);
TESSARY_NEED_OFFSET(LuDispOrigin, x, 8);
#endif
#if TESSARY_NEED(20) // std::int32_t LuDispOrigin::y;  // at byte 12
//|     std::int32_t y; // byte 12
TESSARY_NEED_TYPE(std::int32_t, LuDispOrigin::y);
TESSARY_NEED_OFFSET(LuDispOrigin, y, 12);
#endif
//| };
//|
//| // Public-variables block: only the origin-record pointer is used, pointer slot 279.
//| struct LuDispPubVars
//| {
//|     // The block; Tessary passes null.
#if TESSARY_NEED(21) // static LuDispPubVars &LuDispPubVars::get(const char *name);
//|     HOST_EXPORT static LuDispPubVars &get(const char *name);
TESSARY_NEED_FUNCTION(LuDispPubVars & (*)(const char *), LuDispPubVars::get);
#endif
//|
//|     void *reserved[279];
#if TESSARY_NEED(22) // LuDispOrigin *LuDispPubVars::origin;  // at byte 1116 on 32-bit, 2232 on 64-bit
//|     LuDispOrigin *origin; // byte 1116 on 32-bit, 2232 on 64-bit; null: no origin published
TESSARY_NEED_TYPE(LuDispOrigin *, LuDispPubVars::origin);
TESSARY_NEED_OFFSET_3264(LuDispPubVars, origin, 1116, 2232);
#endif
//| };
//|
//| // Private-variables block: only the pass-reset word is used.
//| struct LuDispPriVars
//| {
//|     // The block; Tessary passes null.
#if TESSARY_NEED(23) // static LuDispPriVars &LuDispPriVars::get(const char *name);
//|     HOST_EXPORT static LuDispPriVars &get(const char *name);
TESSARY_NEED_FUNCTION(LuDispPriVars & (*)(const char *), LuDispPriVars::get);
#endif
//|
//|     std::int32_t reserved[6];
#if TESSARY_NEED(24) // std::int32_t LuDispPriVars::passReset;  // at byte 24
//|     std::int32_t passReset; // byte 24
TESSARY_NEED_TYPE(std::int32_t, LuDispPriVars::passReset);
TESSARY_NEED_OFFSET(LuDispPriVars, passReset, 24);
#endif
//| };
