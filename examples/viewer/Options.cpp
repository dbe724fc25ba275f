/*
 * Turns the command line into an Options record and builds the help and version texts. One option
 * list feeds both the parser and the help, so an option added there is accepted and listed, but it
 * has no effect until parseOptions reads it by name. Checks run in stages, from syntax through
 * conflicts to single values, and the first failure sets the error and ends the parse.
 */
#include "Options.h"

#include "RecordFormat.h"

#include <Vesk/Version.h>

#include <QtCore/QCommandLineOption>
#include <QtCore/QCommandLineParser>

#include <vector>

namespace {

// The ":/" prefix makes Qt's file classes read a compiled-in resource, so this path can stand in
// scriptPath like that of a file on disk.
const char demoResource[] = ":/viewer/demo.script";

// The options, in the order --help lists them.
std::vector<QCommandLineOption> optionList()
{
    // An entry with a third string takes a value, and the string is its placeholder in the help;
    // an entry without one is a plain switch. The names are repeated as literals in parseOptions
    // and must match.
    return {
        { { QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("print this help and exit") },
        { { QStringLiteral("v"), QStringLiteral("version") }, QStringLiteral("print the version and exit") },
        { QStringLiteral("trace"),
            QStringLiteral("also print the kernel calls, grouped under what made them") },
        { QStringLiteral("script"), QStringLiteral("play input steps from FILE after the window is shown"),
            QStringLiteral("FILE") },
        { QStringLiteral("demo"), QStringLiteral("play the built-in demo script (not with --script)") },
        { QStringLiteral("frames"),
            QStringLiteral("render N frames (1 to 10000) after the script, then exit"), QStringLiteral("N") },
        { QStringLiteral("screenshot"),
            QStringLiteral("write the window to FILE.png after the frames (1 frame by default)"),
            QStringLiteral("FILE.png") },
    };
}

QString dashed(const QString &name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

} // namespace

// Pass a freshly constructed Options: frames, scriptPath and screenshot keep their old values when
// their options are absent. Fields are written as the checks proceed, so after a false return the
// record may be half filled: "--trace --frames 0" fails with trace already true.
bool parseOptions(const QStringList &arguments, Options &options, QString &error)
{
    QCommandLineParser parser;
    // One dash or two: -frames 2 as --frames 2; --frames=2 as well.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const QCommandLineOption &option : optionList())
        parser.addOption(option);
    // parse() only reports a failure, where process() would print its own message and end the
    // program.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        // Qt gives unknown names without their dashes, so dashed() puts them back by length: a
        // mistyped -frmes is reported as --frmes.
        if (!unknown.isEmpty()) {
            error = QStringLiteral("unknown option '%1'").arg(dashed(unknown.first()));
        } else {
            // The parser's other error is a value missing after an option.
            const QString text = parser.errorText();
            // Cuts the option out of the quotes in Qt's message: for '--frames' with the quotes at
            // 0 and 9, mid(1, 8) yields --frames. With no pair of quotes the message is passed on
            // whole.
            const int open = text.indexOf(QLatin1Char('\''));
            const int close = text.lastIndexOf(QLatin1Char('\''));
            error = open >= 0 && close > open
                ? QStringLiteral("option %1 needs a value").arg(text.mid(open + 1, close - open - 1))
                : text;
        }
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first());
        return false;
    }
    options.help = parser.isSet(QStringLiteral("help"));
    options.version = parser.isSet(QStringLiteral("version"));
    // Help and version skip the checks below, so "--help --frames 0" succeeds, while an unknown
    // option or a stray argument has already failed above.
    if (options.help || options.version)
        return true;

    // value() returns the last value given, so without this check an earlier one would be dropped
    // silently. Repeating a switch changes nothing and is let through.
    for (const char *name : { "script", "frames", "screenshot" }) {
        if (parser.values(QLatin1String(name)).size() > 1) {
            error = QStringLiteral("--%1 is given more than once").arg(QLatin1String(name));
            return false;
        }
    }
    if (parser.isSet(QStringLiteral("demo")) && parser.isSet(QStringLiteral("script"))) {
        error = QStringLiteral("--demo and --script each name the script to play; give one of them");
        return false;
    }

    options.trace = parser.isSet(QStringLiteral("trace"));
    if (parser.isSet(QStringLiteral("demo")))
        options.scriptPath = QLatin1String(demoResource);
    if (parser.isSet(QStringLiteral("script"))) {
        options.scriptPath = parser.value(QStringLiteral("script"));
        // "--script=" gets past the parser with an empty value, so it is caught here.
        if (options.scriptPath.isEmpty()) {
            error = QStringLiteral("option --script needs a value");
            return false;
        }
    }
    if (parser.isSet(QStringLiteral("frames"))) {
        const QString value = parser.value(QStringLiteral("frames"));
        bool ok = false;
        options.frames = value.toInt(&ok);
        // Zero is refused because in Options it means that no frame count was given. toInt also
        // yields 0, with ok false, for text such as "2x" or a number too large for an int.
        if (!ok || options.frames < 1 || options.frames > 10000) {
            error = QStringLiteral("--frames needs a whole number from 1 to 10000, not '%1'").arg(value);
            return false;
        }
    }
    if (parser.isSet(QStringLiteral("screenshot"))) {
        const QString value = parser.value(QStringLiteral("screenshot"));
        // The length test refuses a bare ".png", which is 4 characters and passes the suffix test;
        // "a.png" is the shortest name accepted.
        if (!value.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) || value.size() < 5) {
            error = QStringLiteral("--screenshot needs a file name ending in .png, not '%1'").arg(value);
            return false;
        }
        options.screenshot = value;
    }
    // A screenshot is taken after the frames: at least one.
    if (!options.screenshot.isEmpty() && options.frames == 0)
        options.frames = 1;
    return true;
}

QString usageText()
{
    QString text
        = QStringLiteral("Usage: tessary-viewer [options]\n"
                         "\n"
                         "Two viewports of two host documents, the second sharing the first one's contexts.\n"
                         "Click or focus a view to make its scene the active one. Every event record that\n"
                         "reaches a world's handler is printed as one line, and the handler answers it as a\n"
                         "host would, in that view's document only:\n"
                         "  drag with the left button   pans the world (moves the kernel's display origin)\n"
                         "  wheel                       zooms about the pointer, 1.25 times a step of 120\n"
                         "  press, any button           drops a marker on the world point pressed\n"
                         "  Home                        back to no pan and zoom 1; the markers stay\n"
                         "\n"
                         "Options (--opt VALUE or --opt=VALUE):\n");
    // Only this section is generated from the option list. The text around it is written by hand
    // and has to be kept in step with the behaviour it describes.
    for (const QCommandLineOption &option : optionList()) {
        QStringList names;
        for (const QString &name : option.names())
            names << dashed(name);
        QString left = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            left += QLatin1Char(' ') + option.valueName();
        // The negative width pads on the right to 22 columns: "--screenshot FILE.png" is 21
        // characters and gets one space. A longer entry would not be cut but would push its
        // description out of line.
        text += QStringLiteral("  %1 %2\n").arg(left, -22).arg(option.description());
    }
    text += QStringLiteral(
        "\n"
        "Exit status: 0 done; 1 no display, no OpenGL or a failed screenshot; 2 a usage\n"
        "error in the options or the script.\n"
        "\n"
        "Script steps, one a line ('#' starts a comment; VIEW is 1 or 2; X Y are pixels of\n"
        "the view; MODIFIERS is any of shift ctrl alt meta):\n"
        "  activate VIEW\n"
        "  press VIEW left|middle|right X Y [MODIFIERS]\n"
        "  release VIEW left|middle|right X Y [MODIFIERS]\n"
        "  move VIEW X Y [MODIFIERS]\n"
        "  wheel VIEW X Y DELTA [MODIFIERS]\n"
        "  key VIEW KEY [MODIFIERS]      KEY as Qt names it (A, 5, Escape, F1, Home, ...)\n"
        "                                or a Windows virtual-key code (0x70); the record\n"
        "                                carries the Windows code, the host's platform's\n"
        "  resize WIDTH HEIGHT           (the window)\n"
        "  screenshot FILE.png           what the window shows at this step\n"
        "\n");
    // The legend comes from the record formatter's own source, so the description of the lines
    // stays beside the code that prints them.
    text += recordLegend();
    return text;
}

QString versionText()
{
    // A single arg() call replaces both occurrences of %1.
    return QStringLiteral("tessary-viewer %1 (Tessary %1)\n").arg(QLatin1String(TESSARY_VERSION_STRING));
}
