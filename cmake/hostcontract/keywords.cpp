// The host headers that Tessary's public headers include (Vesk/Device.h includes
// KoGe/PaintbufferObject.h, Vesk/World.h includes VsUiEvent.h) are compiled by the host's
// application too, which may use Qt's keywords: there "slots", "signals" and "emit" are macros,
// so these headers must compile without QT_NO_KEYWORDS as well as with it.
#define TESSARY_CONTRACT_WITH_KEYWORDS
// clang-format off
#include "Need.h"

#if TESSARY_NEED(1) // KoGe/PaintbufferObject.h: compiles without QT_NO_KEYWORDS, as an application including Vesk/Device.h compiles it
#include <KoGe/PaintbufferObject.h>
#endif
#if TESSARY_NEED(2) // VsUiEvent.h: compiles without QT_NO_KEYWORDS, as an application including Vesk/World.h compiles it
#include <VsUiEvent.h>
#endif
