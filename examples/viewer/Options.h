#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

// The viewer's command line.
struct Options
{
    bool trace = false;
    int frames = 0; // 0: stay open until the window is closed
    QString screenshot; // written after the frames, then the viewer exits
    QString scriptPath; // a file, or the built-in demo script's resource path
    bool help = false;
    bool version = false;
};

// Fills options from the arguments (the program's name first). On a usage error returns false
// and sets error to one line that names the offending argument.
bool parseOptions(const QStringList &arguments, Options &options, QString &error);

QString usageText();
QString versionText();
