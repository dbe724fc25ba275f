#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

// One input step of a script. Positions are pixels of the view's viewport.
struct ScriptStep
{
    enum Kind { Activate, Press, Release, Move, Wheel, Key, Resize, Screenshot };

    Kind kind = Activate;
    int line = 0;
    int view = 0; // 0 or 1; unused for Resize and Screenshot
    Qt::MouseButton button = Qt::NoButton;
    int x = 0;
    int y = 0;
    int delta = 0; // Wheel
    int key = 0; // Key: the Qt key code
    QString keyText; // Key: the text the key types, if any
    quint32 virtualKey = 0; // Key: the Windows virtual-key code the host's target platform gives
    Qt::KeyboardModifiers modifiers;
    int width = 0; // Resize
    int height = 0;
    QString path; // Screenshot: a .png file
};

// Reads a whole script before anything is shown, so a bad line stops the viewer early.
// On failure returns false and sets error to "LINE: what is wrong".
bool parseScript(const QString &text, QList<ScriptStep> &steps, QString &error);
