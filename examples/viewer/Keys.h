#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// Windows virtual-key codes, the codes the host's target platform puts in a key record.

// The Windows code of a Qt key, or 0 when the table has none.
quint32 windowsVirtualKey(int qtKey);
// The Qt key of a Windows code, or Qt::Key_unknown.
int qtKeyOfVirtualKey(quint32 code);
// "A", "5", "VK_F1", "VK_HOME", ...; empty for a code the table does not name.
QString virtualKeyName(quint32 code);
