#pragma once

/// \file
/// The object manager's document record and current record.

#include "HostGlobal.h"

namespace Tarvik {
namespace Quarn {
namespace Ds {
class Document;
}
} // namespace Quarn
} // namespace Tarvik

/// The object manager's document record. Only its first field is relied on.
struct VsObjDoc
{
    Tarvik::Quarn::Ds::Document *document; ///< The document that owns this record.
};

/// The current object record: the current document's Tarvik::Quarn::Ds::Document::object(),
/// or VgOg.
HOST_EXPORT extern VsObjDoc *VgOm;
/// The record that in VgOm means "no document current".
HOST_EXPORT extern VsObjDoc *VgOg;
