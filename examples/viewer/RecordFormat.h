#pragma once

#include "VsUiEvent.h"

#include <QtCore/QString>

// One readable line per record: the type's name, then only the fields that type writes.
//   press    x=20 y=5 scene=120,45 flags=0x05 button=2
//   wheel    x=20 y=5 scene=120,45 flags=0x00 delta=120
//   keydown  up=0 vkey=0x41 count=1
//   enter
// The name is padded to 8 characters and followed by a space, also when no field follows.
QString formatRecord(const _VsUiEvent &record);
