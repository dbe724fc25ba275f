#pragma once

#include <QtCore/QString>

// The viewer's command line.
struct Options
{
    bool trace = false;
    int frames = 0; // 0: stay open until the window is closed
    QString screenshot; // written after the frames, then the viewer exits
    QString scriptPath; // a file, or the built-in demo script's resource path
    bool help = false;
};

// Fills options from the arguments; on failure returns false and sets error to a message
// that names the offending argument.
bool parseOptions(const QStringList &arguments, Options &options, QString &error);

QString usageText();
