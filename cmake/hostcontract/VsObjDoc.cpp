// What Tessary needs of VsObjDoc.h. The "//|" lines are that header as the integration guide
// gives it; each TESSARY_NEED row names, after "//", the declaration its checks stand for.
// clang-format off
#include "Need.h"

#include <VsObjDoc.h>

//| #pragma once
//|
//| #include "HostGlobal.h"
//|
//| namespace Tarvik { namespace Quarn { namespace Ds { class Document; } } }
//|
//| // The object manager's document record. Only its first field is relied on.
//| struct VsObjDoc
//| {
#if TESSARY_NEED(1) // Tarvik::Quarn::Ds::Document *VsObjDoc::document;  // at byte 0
//|     Tarvik::Quarn::Ds::Document *document; // the document that owns this record
TESSARY_NEED_TYPE(Tarvik::Quarn::Ds::Document *, VsObjDoc::document);
TESSARY_NEED_OFFSET(VsObjDoc, document, 0);
#endif
//| };
//|
//| // The current object record, and the record that in VgOm means "no document current".
#if TESSARY_NEED(2) // extern VsObjDoc *VgOm;
//| HOST_EXPORT extern VsObjDoc *VgOm;
TESSARY_NEED_TYPE(VsObjDoc *, VgOm);
#endif
#if TESSARY_NEED(3) // extern VsObjDoc *VgOg;
//| HOST_EXPORT extern VsObjDoc *VgOg;
TESSARY_NEED_TYPE(VsObjDoc *, VgOg);
#endif
