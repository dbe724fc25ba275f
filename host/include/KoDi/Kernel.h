#pragma once

/// \file
/// The display kernel's flat entry points, variables and variable blocks that Tessary uses.
/// Every integer argument is 32-bit signed; no result is used except the two get()s.

#include "HostGlobal.h"

#include <cstddef>
#include <cstdint>

// APIENTRY, OpenGL's calling convention: stdcall on 32-bit Windows, the default elsewhere.
#if defined(_WIN32)
#include <QtCore/qt_windows.h>
#elif !defined(APIENTRY)
#define APIENTRY
#endif

/// Opens one world paint of the rectangle (0, 0, \a width, \a height).
HOST_EXPORT void diEnterPaint(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
/// Closes the world paint that diEnterPaint() opened.
HOST_EXPORT void diLeavePaint(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
/// Draws the world of the current environment into the current GL context.
HOST_EXPORT void diDrawWorld();
/// The world's new size, (0, 0, \a width, \a height), in the current display environment.
HOST_EXPORT void diWinResize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
/// Opens an update of that rectangle.
HOST_EXPORT void diEnterUpdate(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
/// Closes the update that diEnterUpdate() opened.
HOST_EXPORT void diLeaveUpdate(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
/// Double buffering on with (1, 1), off with (0, 0).
HOST_EXPORT void diDblBufferSwitch(std::int32_t on, std::int32_t mode);
/// Opens one echo change.
HOST_EXPORT void diEnterEcho();
/// Closes the echo change that diEnterEcho() opened.
HOST_EXPORT void diLeaveEcho();
/// Stops drawing the echo.
HOST_EXPORT void diEchoOff();
/// Resumes drawing the echo.
HOST_EXPORT void diEchoResume();
/// Restores the kernel's mapping.
HOST_EXPORT void ddRestoreMapping();
/// Pixel mapping; Tessary passes (1, 0).
HOST_EXPORT void ddSetPixelMapping(std::int32_t pixel, std::int32_t mode);
/// Makes the environment of the named document current.
HOST_EXPORT void diEnvMakeCurrent(const char *documentName);

/// The id of the shader program the kernel believes bound.
HOST_EXPORT extern int VgDspShdrActiveId;
/// Anti-aliasing level; below 2 the ground buffers get their own colour and depth textures.
HOST_EXPORT extern int VgAntiAliasLevel;

/// KTX buffer-region extension, null when the kernel does not offer it. Kind 1 is colour,
/// 2 depth. Extension entries, so APIENTRY: a caller using another convention corrupts the
/// stack on 32-bit Windows only.
HOST_EXPORT extern unsigned int(APIENTRY *glNewBufferRegion)(unsigned int kind);
/// Deletes a buffer region; set whenever glNewBufferRegion is.
HOST_EXPORT extern void(APIENTRY *glDeleteBufferRegion)(unsigned int handle);

/// The origin record published through the public-variables block: the display origin, which
/// pointer records' x and y are relative to.
struct LuDispOrigin
{
    std::int32_t reserved[2]; ///< Not used by Tessary.
    std::int32_t x; ///< The origin's x, byte 8.
    std::int32_t y; ///< The origin's y, byte 12.
};
static_assert(
    offsetof(LuDispOrigin, x) == 8 && offsetof(LuDispOrigin, y) == 12, "display origin record layout");

/// Public-variables block: only the origin-record pointer, pointer slot 279, is used.
struct LuDispPubVars
{
    /// The block; Tessary passes null.
    HOST_EXPORT static LuDispPubVars &get(const char *name);

    void *reserved[279]; ///< Not used by Tessary.
    /// The origin record, null when the kernel publishes none (origin 0, 0): pointer slot 279,
    /// byte 1116 on 32-bit targets, 2232 on 64-bit ones.
    LuDispOrigin *origin;
};
static_assert(offsetof(LuDispPubVars, origin) == 279 * sizeof(void *),
    "origin record pointer lives in pointer slot 279");
// Compiled everywhere, binding on every 32-bit target (i386 Linux and 32-bit Windows alike).
static_assert(
    sizeof(void *) != 4 || offsetof(LuDispPubVars, origin) == 1116, "32-bit layout of the public block");

/// Private-variables block: only the pass-reset word at byte 24 is used.
struct LuDispPriVars
{
    /// The block; Tessary passes null.
    HOST_EXPORT static LuDispPriVars &get(const char *name);

    std::int32_t reserved[6]; ///< Not used by Tessary.
    /// Non-zero when the kernel asks for its shader and mapping to be reset around a pass; byte 24.
    std::int32_t passReset;
};
static_assert(offsetof(LuDispPriVars, passReset) == 24, "pass-reset word lives at byte 24");
