// What Tessary needs of Tarvik/Quarn/Ds/System.h. The "//|" lines are that header as the
// integration guide gives it; each TESSARY_NEED row names, after "//", the declaration its
// checks stand for.
// clang-format off
#include "../../../Need.h"

#include <Tarvik/Quarn/Ds/System.h>

//| #pragma once
//|
//| #include "HostGlobal.h"
//|
//| namespace Tarvik { namespace Quarn { namespace Ds {
//|
//| class Document;
//|
//| // The host's document system.
//| class HOST_EXPORT System
//| {
//| public:
#if TESSARY_NEED(1) // static Tarvik::Quarn::Ds::System *Tarvik::Quarn::Ds::System::instance();
//|     static System *instance();
TESSARY_NEED_FUNCTION(Tarvik::Quarn::Ds::System * (*)(), Tarvik::Quarn::Ds::System::instance);
#endif
//|
//|     // The open document of that name, or null.
#if TESSARY_NEED(2) // Tarvik::Quarn::Ds::Document *Tarvik::Quarn::Ds::System::document(const char *name) const;
//|     Document *document(const char *name) const;
TESSARY_NEED_FUNCTION(Tarvik::Quarn::Ds::Document *(Tarvik::Quarn::Ds::System::*)(const char *) const,
    Tarvik::Quarn::Ds::System::document);
#endif
//| };
//|
//| } } } // namespace Tarvik::Quarn::Ds
