/*
 * Converts between Qt keys and Windows virtual-key codes and names the codes for printing. The
 * three functions work alike: contiguous ranges by arithmetic first, then a linear search of one
 * shared table, then a value meaning "not found". A row added to the table serves all three, while
 * a new range has to be added to each function.
 */
#include "Keys.h"

#include <iterator>

namespace {

struct NamedKey
{
    quint32 code;
    int qtKey;
    const char *name;
};

// Letters, digits and F1 to F24 follow their ranges; these are the others the viewer names.
const NamedKey namedKeys[] = {
    { 0x08, Qt::Key_Backspace, "VK_BACK" },
    { 0x09, Qt::Key_Tab, "VK_TAB" },
    { 0x0D, Qt::Key_Return, "VK_RETURN" },
    { 0x10, Qt::Key_Shift, "VK_SHIFT" },
    { 0x11, Qt::Key_Control, "VK_CONTROL" },
    { 0x12, Qt::Key_Alt, "VK_MENU" },
    { 0x13, Qt::Key_Pause, "VK_PAUSE" },
    { 0x14, Qt::Key_CapsLock, "VK_CAPITAL" },
    { 0x1B, Qt::Key_Escape, "VK_ESCAPE" },
    { 0x20, Qt::Key_Space, "VK_SPACE" },
    { 0x21, Qt::Key_PageUp, "VK_PRIOR" },
    { 0x22, Qt::Key_PageDown, "VK_NEXT" },
    { 0x23, Qt::Key_End, "VK_END" },
    { 0x24, Qt::Key_Home, "VK_HOME" },
    { 0x25, Qt::Key_Left, "VK_LEFT" },
    { 0x26, Qt::Key_Up, "VK_UP" },
    { 0x27, Qt::Key_Right, "VK_RIGHT" },
    { 0x28, Qt::Key_Down, "VK_DOWN" },
    { 0x2C, Qt::Key_Print, "VK_SNAPSHOT" },
    { 0x2D, Qt::Key_Insert, "VK_INSERT" },
    { 0x2E, Qt::Key_Delete, "VK_DELETE" },
};

} // namespace

quint32 windowsVirtualKey(int qtKey)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return quint32(qtKey);
    // Key_F5 lies 4 above Key_F1, so it gives 0x74.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 0x70 + quint32(qtKey - Qt::Key_F1);
    // The keypad's Enter is a Qt key of its own but shares Return's code. It has no table row, so
    // 0x0D converts back to Key_Return.
    if (qtKey == Qt::Key_Enter)
        return 0x0D;
    for (const NamedKey &k : namedKeys) {
        if (k.qtKey == qtKey)
            return k.code;
    }
    return 0;
}

int qtKeyOfVirtualKey(quint32 code)
{
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return int(code);
    if (code >= 0x70 && code <= 0x87)
        return Qt::Key_F1 + int(code - 0x70);
    for (const NamedKey &k : namedKeys) {
        if (k.code == code)
            return k.qtKey;
    }
    return Qt::Key_unknown;
}

QString virtualKeyName(quint32 code)
{
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return QString(QChar(char(code)));
    // 0x7B is 11 above 0x70, and the added 1 makes it VK_F12.
    if (code >= 0x70 && code <= 0x87)
        return QStringLiteral("VK_F%1").arg(code - 0x70 + 1);
    for (const NamedKey &k : namedKeys) {
        if (k.code == code)
            return QLatin1String(k.name);
    }
    return QString();
}
