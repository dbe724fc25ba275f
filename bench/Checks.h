#pragma once

// Checks that the rigs measure what they claim, run before any timing. Each says on stderr
// what went wrong and returns false.

namespace Bench {

struct FrameScenes;
class GlRig;
class InputRig;

// Every input case, on both paths, reaches the rig's target.
bool checkInput(InputRig &rig, const char *side);
// One repaint of each side: the world is painted inside both passes, the bare item once.
bool checkFrame(GlRig &gl, FrameScenes &frames);

} // namespace Bench
