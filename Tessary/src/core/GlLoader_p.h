#pragma once

// The two entry points Tessary reaches through the GL loader (libepoxy, resolved lazily on
// first call). Kept in a file of their own: the loader's header cannot share a translation
// unit with Qt's GL headers.

namespace Vesk {
namespace Gl {

void useProgram(unsigned int program);
void framebufferTexture2D(
    unsigned int target, unsigned int attachment, unsigned int textarget, unsigned int texture, int level);

} // namespace Gl
} // namespace Vesk
