// What Tessary needs of Tarvik/Quarn/Ds/Document.h. The "//|" lines are that header as the
// integration guide gives it; each TESSARY_NEED row names, after "//", the declaration its
// checks stand for.
// clang-format off
#include "../../../Need.h"

#include <Tarvik/Quarn/Ds/Document.h>

//| #pragma once
//|
//| #include "HostGlobal.h"
//|
//| struct VsObjDoc;
//|
//| namespace Tarvik { namespace Quarn { namespace Ds {
//|
//| class HOST_EXPORT Document
//| {
//| public:
//|     // The record VgOm holds while this document is current.
#if TESSARY_NEED(1) // VsObjDoc *Tarvik::Quarn::Ds::Document::object();
//|     VsObjDoc *object();
TESSARY_NEED_FUNCTION(VsObjDoc *(Tarvik::Quarn::Ds::Document::*)(), Tarvik::Quarn::Ds::Document::object);
#endif
//|     // The name, in the form diEnvMakeCurrent accepts.
#if TESSARY_NEED(2) // const char *Tarvik::Quarn::Ds::Document::name() const;
//|     const char *name() const;
TESSARY_NEED_FUNCTION(const char *(Tarvik::Quarn::Ds::Document::*)() const, Tarvik::Quarn::Ds::Document::name);
#endif
//| };
//|
//| } } } // namespace Tarvik::Quarn::Ds
