/*
 * Formats one event record as one line of text and supplies the legend that explains such lines.
 * The record's type decides which union member is read, and codes without a name are still shown
 * as numbers, so no record is dropped. The legend repeats the names and codes by hand, so a change
 * to the helpers or to the line's layout has to be made there too.
 */
#include "RecordFormat.h"

#include "Keys.h"

#include <QtCore/QStringList>

namespace {

const char *typeName(std::int32_t type)
{
    switch (type) {
    case 10:
        return "keyup";
    case 11:
        return "keydown";
    case 12:
        return "move";
    case 13:
        return "wheel";
    case 15:
        return "release";
    case 16:
        return "press";
    case 17:
        return "dblclick";
    case 18:
        return "enter";
    case 19:
        return "leave";
    // Null makes formatRecord fall back to the bare number: type 14 prints as "type14".
    default:
        return nullptr;
    }
}

const char *buttonName(std::int32_t code)
{
    // A release code is followed by the press code of the same button: 1 and 2, 4 and 5, 7 and 8.
    // The 3 between the pairs is the double click's, which does not tell the button.
    switch (code) {
    case 1:
    case 2:
        return "left";
    case 4:
    case 5:
        return "middle";
    case 7:
    case 8:
        return "right";
    case 3:
        return "any";
    default:
        return "unknown";
    }
}

QString flagNames(std::uint32_t flags)
{
    QStringList names;
    if (flags & 0x01)
        names << QStringLiteral("left");
    if (flags & 0x04)
        names << QStringLiteral("shift");
    if (flags & 0x08)
        names << QStringLiteral("ctrl");
    if (flags & 0x20)
        names << QStringLiteral("alt");
    // 0x2D is the sum of the four bits tested above, so a newly named bit must join it or it would
    // also print as "other". 0x15 gives left|shift|other.
    if (flags & ~std::uint32_t(0x2D))
        names << QStringLiteral("other");
    return names.isEmpty() ? QStringLiteral("none") : names.join(QLatin1Char('|'));
}

QString pointerFields(const _VsUiMouseEvent &m)
{
    return QStringLiteral("scene %1,%2 world %3,%4 flags %5 (0x%6)")
        .arg(m.sceneX)
        .arg(m.sceneY)
        .arg(m.x)
        .arg(m.y)
        .arg(flagNames(m.flags))
        .arg(m.flags, 2, 16, QLatin1Char('0'));
}

QString hex(std::uint32_t code)
{
    return QStringLiteral("0x%1").arg(code, 2, 16, QLatin1Char('0'));
}

} // namespace

QString formatRecord(const _VsUiEvent &record)
{
    const char *name = typeName(record.type);
    if (!name)
        return QStringLiteral("type%1").arg(record.type);
    // Names padded to one width, so the fields of a log line up.
    QString line = QStringLiteral("%1 ").arg(QLatin1String(name), -8);
    // Print only the fields the record's type writes; the others are not set.
    switch (record.type) {
    case 10:
    case 11: {
        // Each alternative brings its own trailing space: 0x24 prints "vkey VK_HOME (0x24) count
        // 1", and the unnamed 0xffbe prints "vkey 0xffbe count 1".
        const QString keyName = virtualKeyName(record.key.virtualKey);
        line += QStringLiteral("vkey %1count %2")
                    .arg(keyName.isEmpty()
                            ? hex(record.key.virtualKey) + QLatin1Char(' ')
                            : QStringLiteral("%1 (%2) ").arg(keyName, hex(record.key.virtualKey)))
                    .arg(record.key.keyCount);
        break;
    }
    case 12:
        line += pointerFields(record.mouse);
        break;
    case 13:
        // The wheel record has the mouse record's first six fields at the same offsets and of the
        // same types, so the pointer part can be read through mouse.
        line += pointerFields(record.mouse) + QStringLiteral(" delta %1").arg(record.wheel.delta);
        break;
    case 15:
    case 16:
    case 17:
        line += QStringLiteral("%1(%2) ")
                    .arg(QLatin1String(buttonName(record.mouse.button)))
                    .arg(record.mouse.button)
            + pointerFields(record.mouse);
        break;
    // Enter and leave end here with no fields, and trimming removes the padding after their names.
    default:
        return line.trimmed();
    }
    return line;
}

QString recordLegend()
{
    // The sample's numbers agree: a display origin of 100,40 takes scene 120,45 to world 20,5, and
    // 0x05 is left plus shift.
    return QStringLiteral("Record lines (one per record a world's handler gets, then 'view N'):\n"
                          "  press    left(2) scene 120,45 world 20,5 flags left|shift (0x05)\n"
                          "  types    keyup(10) keydown(11) move(12) wheel(13) release(15) press(16)\n"
                          "           dblclick(17) enter(18) leave(19)\n"
                          "  buttons  pressed left(2) middle(5) right(8); released left(1) middle(4)\n"
                          "           right(7); a double click is any(3) whichever button\n"
                          "  scene    the scene position; world: the scene position less the kernel's\n"
                          "           display origin, which panning and zooming move\n"
                          "  flags    left(0x01) the left button is down, shift(0x04), ctrl(0x08),\n"
                          "           alt(0x20); none when 0\n"
                          "  delta    the wheel's turn, 120 a step\n"
                          "  vkey     the platform's virtual-key code, named when it is a Windows code:\n"
                          "           A to Z, 0 to 9, VK_F1 (0x70), VK_HOME (0x24), ... Script keys carry\n"
                          "           Windows codes; typed keys carry what the platform gives (X keysyms\n"
                          "           under X11: a is 0x61, F1 0xffbe), named as if they were Windows codes\n"
                          "  count    the key event's repeat count\n");
}
