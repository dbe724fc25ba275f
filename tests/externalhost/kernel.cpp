// The display kernel: entries that only record themselves, its variables and its two blocks.
#include "ExternalHost.h"
#include "journal_p.h"

#include "KoDi/Kernel.h"

using ExternalHost::Internal::record;
using ExternalHost::Internal::words;

int VgDspShdrActiveId = 0;
int VgAntiAliasLevel = 0;

namespace {

LuDispOrigin originRecord = { { 0, 0 }, 10, 20 };
LuDispPubVars pubVars = {};
LuDispPriVars priVars = {};
unsigned int nextRegion = 1;

unsigned int APIENTRY newBufferRegion(unsigned int kind)
{
    const unsigned int handle = nextRegion++;
    record("region new " + std::to_string(kind) + " -> " + std::to_string(handle));
    return handle;
}

void APIENTRY deleteBufferRegion(unsigned int handle)
{
    record("region delete " + std::to_string(handle));
}

} // namespace

unsigned int(APIENTRY *glNewBufferRegion)(unsigned int kind) = &newBufferRegion;
void(APIENTRY *glDeleteBufferRegion)(unsigned int handle) = &deleteBufferRegion;

void diEnterPaint(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    record("diEnterPaint " + words(x, y, width, height));
}

void diLeavePaint(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    record("diLeavePaint " + words(x, y, width, height));
}

void diDrawWorld()
{
    record("diDrawWorld");
}

void diWinResize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    record("diWinResize " + words(x, y, width, height));
}

void diEnterUpdate(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    record("diEnterUpdate " + words(x, y, width, height));
}

void diLeaveUpdate(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    record("diLeaveUpdate " + words(x, y, width, height));
}

void diDblBufferSwitch(std::int32_t on, std::int32_t mode)
{
    record("diDblBufferSwitch " + words(on, mode));
}

void diEnterEcho()
{
    record("diEnterEcho");
}
void diLeaveEcho()
{
    record("diLeaveEcho");
}
void diEchoOff()
{
    record("diEchoOff");
}
void diEchoResume()
{
    record("diEchoResume");
}
void ddRestoreMapping()
{
    record("ddRestoreMapping");
}

void ddSetPixelMapping(std::int32_t pixel, std::int32_t mode)
{
    record("ddSetPixelMapping " + words(pixel, mode));
}

void diEnvMakeCurrent(const char *documentName)
{
    record(std::string("diEnvMakeCurrent ") + (documentName ? documentName : "(null)"));
}

LuDispPubVars &LuDispPubVars::get(const char *)
{
    record("pubvars");
    pubVars.origin = &originRecord;
    return pubVars;
}

LuDispPriVars &LuDispPriVars::get(const char *)
{
    record("privars");
    return priVars;
}

namespace ExternalHost {

void setOrigin(int x, int y)
{
    originRecord.x = x;
    originRecord.y = y;
}

} // namespace ExternalHost
