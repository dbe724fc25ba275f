/*
 * Forwards its arguments unchanged to the caller's current GL context.
 */
#include "GlLoader_p.h"

#include <epoxy/gl.h>

namespace Vesk {
namespace Gl {

void useProgram(unsigned int program)
{
    glUseProgram(program);
}

// Alters whichever framebuffer is bound to target, so bind yours first.
void framebufferTexture2D(
    unsigned int target, unsigned int attachment, unsigned int textarget, unsigned int texture, int level)
{
    glFramebufferTexture2D(target, attachment, textarget, texture, level);
}

} // namespace Gl
} // namespace Vesk
