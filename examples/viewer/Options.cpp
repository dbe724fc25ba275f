#include "Options.h"

#include <QtCore/QStringList>

namespace {

const char demoResource[] = ":/viewer/demo.script";

bool takeValue(const QStringList &arguments, int &i, QString &value, QString &error)
{
    if (i + 1 >= arguments.size()) {
        error = QStringLiteral("option %1 needs a value").arg(arguments.at(i));
        return false;
    }
    value = arguments.at(++i);
    return true;
}

} // namespace

bool parseOptions(const QStringList &arguments, Options &options, QString &error)
{
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        QString value;
        if (arg == QLatin1String("--trace")) {
            options.trace = true;
        } else if (arg == QLatin1String("--demo")) {
            options.scriptPath = QLatin1String(demoResource);
        } else if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            options.help = true;
        } else if (arg == QLatin1String("--frames")) {
            if (!takeValue(arguments, i, value, error))
                return false;
            bool ok = false;
            options.frames = value.toInt(&ok);
            if (!ok || options.frames < 1 || options.frames > 10000) {
                error = QStringLiteral("--frames needs a whole number from 1 to 10000, not '%1'").arg(value);
                return false;
            }
        } else if (arg == QLatin1String("--screenshot")) {
            if (!takeValue(arguments, i, value, error))
                return false;
            if (!value.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
                error = QStringLiteral("--screenshot needs a file name ending in .png, not '%1'").arg(value);
                return false;
            }
            options.screenshot = value;
        } else if (arg == QLatin1String("--script")) {
            if (!takeValue(arguments, i, value, error))
                return false;
            options.scriptPath = value;
        } else {
            error = QStringLiteral("unknown argument '%1'").arg(arg);
            return false;
        }
    }
    // A screenshot is taken after the frames: at least one.
    if (!options.screenshot.isEmpty() && options.frames == 0)
        options.frames = 1;
    return true;
}

QString usageText()
{
    return QStringLiteral(
        "Usage: tessary-viewer [--trace] [--script FILE | --demo] [--frames N] [--screenshot FILE.png]\n"
        "\n"
        "Two viewports of two host documents, the second sharing the first one's contexts.\n"
        "Click or focus a view to make its scene the active one. Every event record that\n"
        "reaches a world's handler is printed as one line.\n"
        "\n"
        "  --trace              also print the kernel calls of each frame\n"
        "  --script FILE        play input steps from FILE after the window is shown\n"
        "  --demo               play the built-in demo script\n"
        "  --frames N           render N frames after the script, then exit\n"
        "  --screenshot FILE    write what the window shows to FILE.png after the frames\n"
        "\n"
        "Script steps, one a line ('#' starts a comment; VIEW is 1 or 2; X Y are pixels of\n"
        "the view; MODIFIERS is any of shift ctrl alt meta):\n"
        "  activate VIEW\n"
        "  press VIEW left|middle|right X Y [MODIFIERS]\n"
        "  release VIEW left|middle|right X Y [MODIFIERS]\n"
        "  move VIEW X Y [MODIFIERS]\n"
        "  wheel VIEW X Y DELTA [MODIFIERS]\n"
        "  key VIEW KEY [MODIFIERS]      (KEY as Qt names it: A, 5, Escape, F1, Space, ...)\n"
        "  resize WIDTH HEIGHT           (the window)\n");
}
