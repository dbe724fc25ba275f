#pragma once

#include "HostGlobal.h"

namespace Tarvik { namespace Quarn { namespace Ds { class Document; } } }

// The object manager's document record. Only its first field is relied on.
struct VsObjDoc
{
    Tarvik::Quarn::Ds::Document *document; // the document that owns this record
};

// The current object record, and the record that in VgOm means "no document current".
HOST_EXPORT extern VsObjDoc *VgOm;
HOST_EXPORT extern VsObjDoc *VgOg;
