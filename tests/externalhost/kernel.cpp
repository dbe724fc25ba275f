// The display kernel: entries that record themselves, its variables and its two blocks. Its
// world is a flat colour with a square in the middle while an environment is current.
#include "ExternalHost.h"
#include "journal_p.h"

#include "KoDi/Kernel.h"

#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>

using ExternalHost::Internal::record;
using ExternalHost::Internal::words;

int VgDspShdrActiveId = 0;
int VgAntiAliasLevel = 0;

namespace {

LuDispOrigin originRecord = { { 0, 0 }, 10, 20 };
LuDispPubVars pubVars = {};
LuDispPriVars priVars = {};
unsigned int nextRegion = 1;
// Empty means that no environment is current; diDrawWorld then leaves out the square.
std::string environment;

unsigned int APIENTRY newBufferRegion(unsigned int kind)
{
    // Handles count up from 1, and a deleted one is not handed out again.
    const unsigned int handle = nextRegion++;
    record("region new " + std::to_string(kind) + " -> " + std::to_string(handle));
    return handle;
}

void APIENTRY deleteBufferRegion(unsigned int handle)
{
    record("region delete " + std::to_string(handle));
}

} // namespace

// Function-pointer variables, set from the start to the recorders above, so a caller can use them
// without resolving a GL extension first.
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
    // Recorded before the context is looked up, so the call shows in the record even when there is
    // nothing to draw into.
    record("diDrawWorld");
    QOpenGLContext *context = QOpenGLContext::currentContext();
    if (!context)
        return;
    // Cleared through the scissor, over the viewport, and the GL state put back as it was:
    // the kernel draws in the middle of Qt's painting.
    QOpenGLFunctions *gl = context->functions();
    GLint viewport[4] = { 0, 0, 0, 0 };
    GLint scissor[4] = { 0, 0, 0, 0 };
    GLfloat clear[4] = { 0, 0, 0, 0 };
    gl->glGetIntegerv(GL_VIEWPORT, viewport);
    gl->glGetIntegerv(GL_SCISSOR_BOX, scissor);
    gl->glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    // Kept apart from the box, because enabling the test and setting its rectangle are separate GL
    // state.
    const bool scissorOn = gl->glIsEnabled(GL_SCISSOR_TEST);
    gl->glEnable(GL_SCISSOR_TEST);
    // glClear ignores the viewport but obeys the scissor box. Without this the clear would fill
    // the whole framebuffer, or just whatever box was set before.
    gl->glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
    gl->glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    if (!environment.empty()) {
        // Centres a 40-pixel box in the viewport. For 640x480 at (0, 0) it starts at 320 - 20 =
        // 300 and 240 - 20 = 220, so it covers 300..339 by 220..259. GL counts rows from the
        // bottom, but a centred box in 480 rows gives the same range from the top.
        gl->glScissor(viewport[0] + viewport[2] / 2 - 20, viewport[1] + viewport[3] / 2 - 20, 40, 40);
        gl->glClearColor(1.0f, 0.75f, 0.0f, 1.0f);
        gl->glClear(GL_COLOR_BUFFER_BIT);
    }
    gl->glClearColor(clear[0], clear[1], clear[2], clear[3]);
    gl->glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    // The test was switched on above, so it needs undoing only if it was off on entry.
    if (!scissorOn)
        gl->glDisable(GL_SCISSOR_TEST);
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
    // A null name ends the current environment. It is mapped to an empty string first, since a
    // std::string must not be built from a null pointer.
    environment = documentName ? documentName : "";
}

LuDispPubVars &LuDispPubVars::get(const char *)
{
    record("pubvars");
    // The origin pointer is null until the first call here. The name argument is ignored: every
    // caller gets the same object.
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
    // Written in place, so whoever already holds the origin pointer from LuDispPubVars::get sees
    // the new values without asking again.
    originRecord.x = x;
    originRecord.y = y;
}

} // namespace ExternalHost
