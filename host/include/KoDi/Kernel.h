#pragma once

// The display kernel's flat entry points, variables and variable blocks that Tessary
// uses. Every integer argument is 32-bit signed; no result is used except the two get()s.

#include "HostGlobal.h"

#include <cstddef>
#include <cstdint>

// APIENTRY, OpenGL's calling convention: stdcall on 32-bit Windows, the default elsewhere.
#if defined(_WIN32)
#include <QtCore/qt_windows.h>
#elif !defined(APIENTRY)
#define APIENTRY
#endif

HOST_EXPORT void diEnterPaint(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
HOST_EXPORT void diLeavePaint(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
HOST_EXPORT void diDrawWorld();
HOST_EXPORT void diWinResize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
HOST_EXPORT void diEnterUpdate(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
HOST_EXPORT void diLeaveUpdate(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
HOST_EXPORT void diDblBufferSwitch(std::int32_t on, std::int32_t mode);
HOST_EXPORT void diEnterEcho();
HOST_EXPORT void diLeaveEcho();
HOST_EXPORT void diEchoOff();
HOST_EXPORT void diEchoResume();
HOST_EXPORT void ddRestoreMapping();
HOST_EXPORT void ddSetPixelMapping(std::int32_t pixel, std::int32_t mode);
HOST_EXPORT void diEnvMakeCurrent(const char *documentName);

// The id of the shader program the kernel believes bound.
HOST_EXPORT extern int VgDspShdrActiveId;
// Anti-aliasing level; below 2 the ground buffers get their own colour and depth textures.
HOST_EXPORT extern int VgAntiAliasLevel;

// KTX buffer-region extension, null when the kernel does not offer it. Kind 1 is colour,
// 2 depth. glDeleteBufferRegion is set whenever glNewBufferRegion is. Extension entries, so
// APIENTRY: a caller using another convention corrupts the stack on 32-bit Windows only.
HOST_EXPORT extern unsigned int(APIENTRY *glNewBufferRegion)(unsigned int kind);
HOST_EXPORT extern void(APIENTRY *glDeleteBufferRegion)(unsigned int handle);

// The origin record published through the public-variables block.
struct LuDispOrigin
{
    std::int32_t reserved[2];
    std::int32_t x; // byte 8
    std::int32_t y; // byte 12
};
static_assert(offsetof(LuDispOrigin, x) == 8 && offsetof(LuDispOrigin, y) == 12,
              "display origin record layout");

// Public-variables block: only the origin-record pointer, pointer slot 279, is used.
struct LuDispPubVars
{
    HOST_EXPORT static LuDispPubVars &get(const char *name);

    void *reserved[279];
    LuDispOrigin *origin; // null when the kernel publishes no origin
};
static_assert(offsetof(LuDispPubVars, origin) == 279 * sizeof(void *),
              "origin record pointer lives in pointer slot 279");
// Compiled everywhere, binding on every 32-bit target (i386 Linux and 32-bit Windows alike).
static_assert(sizeof(void *) != 4 || offsetof(LuDispPubVars, origin) == 1116, "32-bit layout of the public block");

// Private-variables block: only the pass-reset word at byte 24 is used.
struct LuDispPriVars
{
    HOST_EXPORT static LuDispPriVars &get(const char *name);

    std::int32_t reserved[6];
    std::int32_t passReset; // byte 24
};
static_assert(offsetof(LuDispPriVars, passReset) == 24, "pass-reset word lives at byte 24");
