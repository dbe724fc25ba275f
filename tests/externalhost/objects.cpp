// The object manager: its record for "no document current", and the current one.
#include "VsObjDoc.h"

namespace {
VsObjDoc none = { nullptr };
} // namespace

VsObjDoc *VgOg = &none;
VsObjDoc *VgOm = &none;
