#include "RecordFormat.h"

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
    default:
        return nullptr;
    }
}

QString pointerFields(const _VsUiMouseEvent &m)
{
    return QStringLiteral("x=%1 y=%2 scene=%3,%4 flags=0x%5")
        .arg(m.x)
        .arg(m.y)
        .arg(m.sceneX)
        .arg(m.sceneY)
        .arg(m.flags, 2, 16, QLatin1Char('0'));
}

} // namespace

QString formatRecord(const _VsUiEvent &record)
{
    const char *name = typeName(record.type);
    if (!name)
        return QStringLiteral("type%1").arg(record.type);
    // Names padded to one width, so the fields of a log line up.
    QString line = QStringLiteral("%1 ").arg(QLatin1String(name), -8);
    // Print only the fields the record's type uses; the others are 0.
    switch (record.type) {
    case 10:
    case 11:
        line += QStringLiteral("up=%1 vkey=0x%2 count=%3")
                    .arg(record.key.keyUp)
                    .arg(record.key.virtualKey, 2, 16, QLatin1Char('0'))
                    .arg(record.key.keyCount);
        break;
    case 12:
        line += pointerFields(record.mouse);
        break;
    case 13:
        line += pointerFields(record.mouse) + QStringLiteral(" delta=%1").arg(record.wheel.delta);
        break;
    case 15:
    case 16:
    case 17:
        line += pointerFields(record.mouse) + QStringLiteral(" button=%1").arg(record.mouse.button);
        break;
    default:
        break;
    }
    return line;
}
