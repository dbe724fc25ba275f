/*
 * Turns the text of a viewer script into ScriptStep values, one for each line that has words left
 * once its comment is cut. parseScript splits the text and gives each such line its own
 * LineReader; parseLine picks the step's kind from the first word and takes the remaining words
 * from the reader in order. The first bad word stores a message in the reader, false passes back
 * up through the callers, and parseScript copies the message out and stops. Nothing is carried out
 * here: the steps are plain data for ViewerWindow::play.
 */
#include "Script.h"

#include "Keys.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <QtGui/QKeySequence>

namespace {

// A cursor over the words of one line. The reading methods return false after storing an error, so
// calls can be chained with && and stop at the first bad word.
class LineReader
{
public:
    // The list must not be empty: word() quotes its first entry, the command, when an argument is
    // missing.
    LineReader(const QStringList &words, int line)
        : m_words(words)
        , m_line(line)
    {
    }

    // Returns false so that a caller can report and give up in one return statement.
    bool fail(const QString &what)
    {
        m_error = QStringLiteral("line %1: %2").arg(m_line).arg(what);
        return false;
    }

    const QString &error() const { return m_error; }
    int next() const { return m_next; }
    bool atEnd() const { return m_next >= m_words.size(); }

    bool word(QString &out, const char *what)
    {
        if (atEnd())
            return fail(QStringLiteral("'%1' needs %2").arg(m_words.first(), QLatin1String(what)));
        out = m_words.at(m_next++);
        return true;
    }

    // Both limits are allowed values. On failure out may already be overwritten, so the step being
    // filled must then be dropped, as parseScript does.
    bool integer(int &out, const char *what, int low, int high)
    {
        QString w;
        if (!word(w, what))
            return false;
        bool ok = false;
        out = w.toInt(&ok);
        if (!ok || out < low || out > high)
            return fail(QStringLiteral("%1 must be a whole number from %2 to %3, not '%4'")
                            .arg(QLatin1String(what))
                            .arg(low)
                            .arg(high)
                            .arg(w));
        return true;
    }

    // Scripts count views from 1, the program from 0: "2" gives 1. The comparison is on text, so
    // "02" is refused.
    bool view(int &out)
    {
        QString w;
        if (!word(w, "a view (1 or 2)"))
            return false;
        if (w == QLatin1String("1") || w == QLatin1String("2")) {
            out = w.toInt() - 1;
            return true;
        }
        return fail(QStringLiteral("the view must be 1 or 2, not '%1'").arg(w));
    }

    bool button(Qt::MouseButton &out)
    {
        QString w;
        if (!word(w, "a button (left, middle or right)"))
            return false;
        if (w == QLatin1String("left"))
            out = Qt::LeftButton;
        else if (w == QLatin1String("middle"))
            out = Qt::MiddleButton;
        else if (w == QLatin1String("right"))
            out = Qt::RightButton;
        else
            return fail(QStringLiteral("the button must be left, middle or right, not '%1'").arg(w));
        return true;
    }

    // The rest of the line: modifier names.
    bool modifiers(Qt::KeyboardModifiers &out)
    {
        // Reads to the end of the line, so a step that finishes with modifiers needs no end()
        // call. Repeating a name changes nothing, since the flags are OR-ed.
        while (!atEnd()) {
            const QString &w = m_words.at(m_next++);
            if (w == QLatin1String("shift"))
                out |= Qt::ShiftModifier;
            else if (w == QLatin1String("ctrl"))
                out |= Qt::ControlModifier;
            else if (w == QLatin1String("alt"))
                out |= Qt::AltModifier;
            else if (w == QLatin1String("meta"))
                out |= Qt::MetaModifier;
            else
                return fail(QStringLiteral("unknown modifier '%1' (shift, ctrl, alt or meta)").arg(w));
        }
        return true;
    }

    bool end()
    {
        if (!atEnd())
            return fail(QStringLiteral("unexpected '%1' at the end").arg(m_words.at(m_next)));
        return true;
    }

private:
    QStringList m_words;
    int m_line;
    // Starts at 1 because word 0 is the command, which parseLine receives separately.
    int m_next = 1;
    QString m_error;
};

// Pixel coordinates: generous, but far inside what Qt's integer points take.
const int coordinateLimit = 100000;

// A key by its Qt name (A, 5, F1, Home, Escape, ...) or by its Windows virtual-key code
// (0x70). Either way the record carries the Windows code: the host's target platform.
bool parseKey(const QString &name, ScriptStep &step)
{
    if (name.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        bool ok = false;
        const uint code = name.mid(2).toUInt(&ok, 16);
        if (!ok || code < 0x01 || code > 0xFE)
            return false;
        step.virtualKey = code;
        step.key = qtKeyOfVirtualKey(code);
    } else {
        const QKeySequence sequence = QKeySequence::fromString(name, QKeySequence::PortableText);
        // Text that yields several key strokes, or none, is not one key.
        if (sequence.count() != 1)
            return false;
        const int combined = sequence[0];
        const int key = combined & ~int(Qt::KeyboardModifierMask);
        // A combination such as Ctrl+A is refused, because modifiers are separate words after the
        // key: "key 1 A ctrl".
        if (key == 0 || key == Qt::Key_unknown || (combined & int(Qt::KeyboardModifierMask)))
            return false;
        step.key = key;
        step.virtualKey = windowsVirtualKey(key);
    }
    const int key = step.key;
    // Qt's codes for letters and digits equal their character codes, so Key_A (0x41) becomes "A"
    // and then "a". Keys outside these three cases, such as F1, leave keyText empty.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        step.keyText = QString(QChar(key)).toLower();
    else if (key >= Qt::Key_0 && key <= Qt::Key_9)
        step.keyText = QString(QChar(key));
    else if (key == Qt::Key_Space)
        step.keyText = QStringLiteral(" ");
    return true;
}

// Each successful branch ends in modifiers() or end(), so no word is left unread. The order of the
// && operands is the order of words in the script: "press 1 left 120 45 shift" fills view 0, the
// left button, x 120, y 45 and Shift.
bool parseLine(LineReader &r, const QString &command, ScriptStep &step)
{
    if (command == QLatin1String("activate")) {
        step.kind = ScriptStep::Activate;
        return r.view(step.view) && r.end();
    }
    if (command == QLatin1String("press") || command == QLatin1String("release")) {
        step.kind = command == QLatin1String("press") ? ScriptStep::Press : ScriptStep::Release;
        return r.view(step.view) && r.button(step.button)
            && r.integer(step.x, "x", -coordinateLimit, coordinateLimit)
            && r.integer(step.y, "y", -coordinateLimit, coordinateLimit) && r.modifiers(step.modifiers);
    }
    if (command == QLatin1String("move")) {
        step.kind = ScriptStep::Move;
        return r.view(step.view) && r.integer(step.x, "x", -coordinateLimit, coordinateLimit)
            && r.integer(step.y, "y", -coordinateLimit, coordinateLimit) && r.modifiers(step.modifiers);
    }
    if (command == QLatin1String("wheel")) {
        step.kind = ScriptStep::Wheel;
        // The delta is in wheel units: ViewerWindow::answer zooms by 1.25 for 120, and by 0.64
        // (1.25 to the power -2) for -240.
        return r.view(step.view) && r.integer(step.x, "x", -coordinateLimit, coordinateLimit)
            && r.integer(step.y, "y", -coordinateLimit, coordinateLimit)
            && r.integer(step.delta, "delta", -100000, 100000) && r.modifiers(step.modifiers);
    }
    if (command == QLatin1String("key")) {
        step.kind = ScriptStep::Key;
        QString name;
        if (!r.view(step.view) || !r.word(name, "a key name"))
            return false;
        // parseKey has no reader to report to, so its failure gets its message here.
        if (!parseKey(name, step))
            return r.fail(QStringLiteral("unknown key '%1' (a Qt key name such as A, F1, Home, or a Windows "
                                         "virtual-key code from 0x01 to 0xfe)")
                              .arg(name));
        return r.modifiers(step.modifiers);
    }
    if (command == QLatin1String("resize")) {
        step.kind = ScriptStep::Resize;
        return r.integer(step.width, "width", 64, 8192) && r.integer(step.height, "height", 64, 8192)
            && r.end();
    }
    if (command == QLatin1String("screenshot")) {
        step.kind = ScriptStep::Screenshot;
        // The path is a single word, so it cannot contain spaces; nor can it contain '#', which
        // starts a comment.
        if (!r.word(step.path, "a file name ending in .png"))
            return false;
        if (!step.path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
            return r.fail(
                QStringLiteral("the screenshot needs a file name ending in .png, not '%1'").arg(step.path));
        return r.end();
    }
    return r.fail(QStringLiteral("unknown step '%1' (activate, press, release, move, wheel, key, resize or "
                                 "screenshot)")
                      .arg(command));
}

} // namespace

// Steps are appended as lines succeed, so after a failure the list still holds those before the
// bad line. error is written only on failure.
bool parseScript(const QString &text, QList<ScriptStep> &steps, QString &error)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QRegularExpression space(QStringLiteral("\\s+"));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        const int hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            line.truncate(hash);
        // Skipping empty parts drops indentation, and the carriage return of a Windows line ending
        // counts as white space too.
        const QStringList words = line.split(space, Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        // Skipped lines still advance i, so the number matches the line in the script's text,
        // counted from 1.
        LineReader reader(words, i + 1);
        ScriptStep step;
        step.line = i + 1;
        if (!parseLine(reader, words.first(), step)) {
            error = reader.error();
            return false;
        }
        steps.append(step);
    }
    return true;
}
