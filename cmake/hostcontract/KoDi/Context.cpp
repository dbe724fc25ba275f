// What Tessary needs of KoDi/Context.h. The "//|" lines are that header as the integration guide
// gives it; each TESSARY_NEED row names, after "//", the declaration its checks stand for.
// clang-format off
#include "../Need.h"

#include <KoDi/Context.h>

//| #pragma once
//|
//| #include "HostGlobal.h"
//|
//| namespace KoDi {
//|
//| // The display kernel's rendering context. Which one is current is per-thread state. A Device
//| // creates one with new and deletes it.
//| class HOST_EXPORT Context
//| {
//| public:
#if TESSARY_NEED(1) // KoDi::Context::Context(KoDi::Context *share);  // public
//|     // Shares with share, or with none when share is null.
//|     explicit Context(Context *share);
static_assert(std::is_constructible<KoDi::Context, KoDi::Context *>::value, "KoDi::Context(KoDi::Context *)");
#endif
#if TESSARY_NEED(2) // KoDi::Context::~Context();  // public
//|     ~Context();
static_assert(std::is_destructible<KoDi::Context>::value, "public ~Context()");
#endif
//|
//|     Context(const Context &) = delete;
//|     Context &operator=(const Context &) = delete;
//|
#if TESSARY_NEED(3) // void KoDi::Context::makeCurrent();
//|     // Later kernel calls on this thread use this context.
//|     void makeCurrent();
TESSARY_NEED_FUNCTION(void (KoDi::Context::*)(), KoDi::Context::makeCurrent);
#endif
//| };
//|
//| } // namespace KoDi
