#pragma once

#include "VsUiEvent.h"

#include <QtCore/QString>

// One readable line per record: the type's name, then only the fields that type writes, each
// code named beside its number.
//   press    left(2) scene 120,45 world 20,5 flags left|shift (0x05)
//   wheel    scene 300,240 world 200,200 flags ctrl (0x08) delta 120
//   keydown  vkey VK_F1 (0x70) count 1
//   enter
// The name is padded to 8 characters; a line without fields has no trailing space.
QString formatRecord(const _VsUiEvent &record);

// What the names in those lines stand for, for --help.
QString recordLegend();
