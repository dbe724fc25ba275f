// The integration guide's record reference, held against the records a World hands its
// handler: every code, bit, word and the worked press that the guide's tables give, read from
// the guide itself, so that a table that drifts from the library fails here.
#include "Vesk/World.h"

#include "Standin.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtGui/QKeyEvent>
#include <QtTest/QtTest>
#include <QtWidgets/QGraphicsScene>
#include <QtWidgets/QGraphicsSceneHoverEvent>
#include <QtWidgets/QGraphicsSceneMouseEvent>
#include <QtWidgets/QGraphicsSceneWheelEvent>

#include <cstddef>
#include <cstring>

namespace {

using Row = QStringList;
using Table = QVector<Row>;

// Filled by capture while Fixture::send runs and emptied by the Fixture constructor, so a test
// builds its Fixture first, sends, and then reads its own records here. It is a global because the
// handler is a plain function that receives nothing but the record.
QVector<_VsUiEvent> records;
void capture(_VsUiEvent *event)
{
    // Stores a copy, so the tests can read the record after the handler has returned.
    records << *event;
}

// The guide's text from its record reference to the next section.
QString recordReference()
{
    QFile file(QStringLiteral(TESSARY_GUIDE));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QString guide = QString::fromUtf8(file.readAll());
    // The newlines on both sides make this match a whole heading line and not a mention in running
    // text or a deeper "####" heading. The file is opened without text translation, so the guide
    // needs plain \n line ends.
    const int begin = guide.indexOf(QLatin1String("\n### Record reference\n"));
    if (begin < 0)
        return QString();
    // The space after the two marks matters: "\n## " does not match "\n### ", so neither the
    // heading just found nor a later third-level one ends the section. With no further section,
    // mid gets -1 and takes the rest of the guide.
    const int end = guide.indexOf(QLatin1String("\n## "), begin);
    return guide.mid(begin, end < 0 ? -1 : end - begin);
}

// The rows of the markdown table whose header row starts with `header`, header row first and
// the separator dropped; cells trimmed and without code marks.
Table table(const QString &text, const QString &header)
{
    // Stays empty when no line starts with the header; callers check the row count before they
    // index, which turns that case into a test failure. The header is compared with the raw line,
    // so it must include the guide's code marks, although the returned cells have none.
    Table rows;
    const QStringList lines = text.split(QLatin1Char('\n'));
    int at = 0;
    while (at < lines.size() && !lines[at].startsWith(header))
        ++at;
    for (; at < lines.size() && lines[at].startsWith(QLatin1Char('|')); ++at) {
        if (lines[at].startsWith(QLatin1String("| ---")))
            continue;
        Row cells = lines[at].split(QLatin1Char('|'));
        // The outer bars leave an empty string at both ends: "| 16 | button pressed |" splits into
        // "", " 16 ", " button pressed ", "", and this keeps the middle two. A row therefore needs
        // its closing bar, and a bar inside a cell would count as a separator.
        cells = cells.mid(1, cells.size() - 2);
        for (QString &cell : cells)
            cell = cell.trimmed().remove(QLatin1Char('`'));
        rows << cells;
    }
    return rows;
}

// The number a cell starts with, decimal or 0x hex; -1 when it starts with none.
long long leadingNumber(const QString &cell)
{
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("^(0x[0-9A-Fa-f]+|-?[0-9]+)")).match(cell);
    if (!m.hasMatch())
        return -1;
    bool ok = false;
    // Base 0 lets the prefix choose the base: "0x10" gives 16 and "10" gives 10, while a leading
    // zero means octal, so "010" gives 8. A number too large for long long clears ok and also ends
    // as -1.
    const long long value = m.captured(1).toLongLong(&ok, 0);
    return ok ? value : -1;
}

// Names the Qt event to send, not the record it produces: the values are not the guide's type
// codes. Test data carries a Kind as an int, because the enum is not declared as a metatype, and
// the tests cast it back.
enum class Kind {
    KeyRelease,
    KeyPress,
    HoverMove,
    MouseMove,
    Wheel,
    Release,
    Press,
    DoubleClick,
    Enter,
    Leave
};

// A world alone in a scene, the origin at (100, 40); one event of each kind at one scene point.
struct Fixture
{
    QGraphicsScene scene { 0, 0, 400, 300 };
    // The scene takes ownership in addItem and deletes the world with itself, so the Fixture has
    // no destructor.
    Vesk::World *world = new Vesk::World;

    Fixture()
    {
        scene.addItem(world);
        world->setBoundingRect(QRectF(0, 0, 400, 300));
        world->setEventHandler(capture);
        // A non-zero origin keeps scene and origin-relative coordinates apart: the default point
        // (120.7, 45.2) lies 20.7 and 5.2 from it.
        Standin::setDisplayOrigin(100, 40);
        // Comes last, so that records left by the previous test, or made while the world is set
        // up, are not counted as results of send.
        records.clear();
    }

    // Builds the Qt event for the kind and hands it straight to the world through scene.sendEvent,
    // past the scene's own hit testing and mouse grabbing; a Leave or Release thus needs no Enter
    // or Press before it. Arguments that the event class cannot carry are dropped: key and hover
    // events use neither button nor buttons, a wheel event ignores button, and a key event ignores
    // the point.
    void send(Kind kind, Qt::MouseButton button = Qt::LeftButton, Qt::MouseButtons buttons = Qt::LeftButton,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QPointF &at = QPointF(120.7, 45.2))
    {
        switch (kind) {
        case Kind::KeyRelease:
        case Kind::KeyPress: {
            // The long constructor is needed to fill the native scan code and virtual key and a
            // count of 2; the short one would leave both native codes at 0.
            QKeyEvent event(kind == Kind::KeyPress ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_A,
                modifiers, 38, 0x41, 0, QStringLiteral("a"), false, 2);
            scene.sendEvent(world, &event);
            return;
        }
        case Kind::HoverMove:
        case Kind::Enter:
        case Kind::Leave: {
            QGraphicsSceneHoverEvent event(kind == Kind::Enter ? QEvent::GraphicsSceneHoverEnter
                    : kind == Kind::Leave                      ? QEvent::GraphicsSceneHoverLeave
                                                               : QEvent::GraphicsSceneHoverMove);
            event.setScenePos(at);
            event.setScreenPos(QPoint(2, 2));
            event.setLastScreenPos(QPoint(1, 1));
            event.setModifiers(modifiers);
            scene.sendEvent(world, &event);
            return;
        }
        case Kind::Wheel: {
            QGraphicsSceneWheelEvent event(QEvent::GraphicsSceneWheel);
            event.setScenePos(at);
            event.setButtons(buttons);
            event.setModifiers(modifiers);
            event.setDelta(120);
            scene.sendEvent(world, &event);
            return;
        }
        case Kind::MouseMove:
        case Kind::Release:
        case Kind::Press:
        case Kind::DoubleClick: {
            QGraphicsSceneMouseEvent event(kind == Kind::MouseMove ? QEvent::GraphicsSceneMouseMove
                    : kind == Kind::Release                        ? QEvent::GraphicsSceneMouseRelease
                    : kind == Kind::Press                          ? QEvent::GraphicsSceneMousePress
                                                                   : QEvent::GraphicsSceneMouseDoubleClick);
            event.setScenePos(at);
            event.setScreenPos(QPoint(2, 2));
            event.setLastScreenPos(QPoint(1, 1));
            event.setButton(button);
            event.setButtons(buttons);
            event.setModifiers(modifiers);
            scene.sendEvent(world, &event);
            return;
        }
        }
    }
};

} // namespace

// Qt Test runs initTestCase first, then the other slots in order, calling a _data slot before the
// test of the same name. The _data slots turn guide tables into rows of expected values, and the
// tests send the matching event and compare. A change to the wording of a table's header or names
// must therefore be matched in the strings here.
class docs_records : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void typeCodes_data();
    void typeCodes();
    void buttonCodes_data();
    void buttonCodes();
    void flagBits_data();
    void flagBits();
    void wordsByType_data();
    void wordsByType();
    void workedPress();

private:
    // Set once in initTestCase and read by the _data slots and workedPress.
    QString m_reference;
};

void docs_records::initTestCase()
{
    m_reference = recordReference();
    // An unreadable file and an absent heading both arrive as an empty string. TESSARY_GUIDE has
    // to be a string literal, since it is joined to its neighbours here. A failure in initTestCase
    // keeps the other tests from running.
    QVERIFY2(!m_reference.isEmpty(),
        "the guide " TESSARY_GUIDE " has no readable section \"### Record reference\"");
}

void docs_records::typeCodes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("code");

    // The guide's name of each record, and the event that makes it.
    const QHash<QString, QVector<Kind>> events {
        { QStringLiteral("key released"), { Kind::KeyRelease } },
        { QStringLiteral("key pressed"), { Kind::KeyPress } },
        { QStringLiteral("pointer moved"), { Kind::HoverMove, Kind::MouseMove } },
        { QStringLiteral("wheel turned"), { Kind::Wheel } },
        { QStringLiteral("button released"), { Kind::Release } },
        { QStringLiteral("button pressed"), { Kind::Press } },
        { QStringLiteral("button double-clicked"), { Kind::DoubleClick } },
        { QStringLiteral("pointer entered"), { Kind::Enter } },
        { QStringLiteral("pointer left"), { Kind::Leave } },
    };
    const Table rows = table(m_reference, QStringLiteral("| `type` | Record |"));
    // Nine names and the header make ten rows. The count catches a table that grew or shrank, the
    // check in the loop a name that changed.
    QVERIFY2(rows.size() == events.size() + 1, "the type table has one row per record");
    for (const Row &row : rows.mid(1)) {
        QVERIFY2(
            events.contains(row.value(1)), qPrintable(QStringLiteral("no such record: ") + row.value(1)));
        // "pointer moved" yields two test rows with one expected code, because a hover move and a
        // move with a button held are different Qt events. The suffix keeps their row names apart.
        for (Kind kind : events.value(row.value(1)))
            QTest::newRow(qPrintable(row.value(1)
                + (kind == Kind::HoverMove        ? QLatin1String(", hovering")
                        : kind == Kind::MouseMove ? QLatin1String(", button held")
                                                  : QLatin1String(""))))
                << int(kind) << int(leadingNumber(row.value(0)));
    }
}

void docs_records::typeCodes()
{
    QFETCH(int, kind);
    QFETCH(int, code);
    Fixture f;
    f.send(Kind(kind));
    // QCOMPARE returns from the test on failure, so records[0] below is not read from an empty
    // vector. It also holds the world to one record per event.
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].type, code);
}

void docs_records::buttonCodes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("code"); // -1: no record

    const QHash<QString, Qt::MouseButton> buttons {
        { QStringLiteral("Qt::LeftButton"), Qt::LeftButton },
        { QStringLiteral("Qt::MiddleButton"), Qt::MiddleButton },
        { QStringLiteral("Qt::RightButton"), Qt::RightButton },
        { QStringLiteral("any other"), Qt::BackButton },
    };
    const Table rows = table(m_reference, QStringLiteral("| Qt button |"));
    QVERIFY2(rows.size() == buttons.size() + 1, "the button table has a row per button");
    // Pins the order of the columns, which the kinds array below relies on: kinds[0] belongs to
    // cell 1, kinds[1] to cell 2 and kinds[2] to cell 3. Reordering one without the other would
    // test a cell against the wrong event.
    QCOMPARE(rows[0].mid(1),
        (Row { QStringLiteral("pressed (16)"), QStringLiteral("released (15)"),
            QStringLiteral("double-clicked (17)") }));
    const Kind kinds[3] = { Kind::Press, Kind::Release, Kind::DoubleClick };
    for (const Row &row : rows.mid(1)) {
        QVERIFY2(
            buttons.contains(row.value(0)), qPrintable(QStringLiteral("no such button: ") + row.value(0)));
        for (int column = 0; column < 3; ++column)
            QTest::newRow(qPrintable(row.value(0) + QLatin1Char(' ') + rows[0].value(column + 1)))
                << int(kinds[column]) << int(buttons.value(row.value(0)))
                << int(leadingNumber(row.value(column + 1)));
    }
}

void docs_records::buttonCodes()
{
    QFETCH(int, kind);
    QFETCH(int, button);
    QFETCH(int, code);
    Fixture f;
    // Qt reports in buttons() the state after the event, so the released button is no longer in
    // it, while button() still names it.
    f.send(Kind(kind), Qt::MouseButton(button),
        Kind(kind) == Kind::Release ? Qt::NoButton : Qt::MouseButton(button));
    // A cell that starts with no number was read as -1, which stands for an event that must leave
    // no record.
    if (code < 0) {
        QVERIFY(records.isEmpty());
        return;
    }
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].mouse.button, code);
}

void docs_records::flagBits_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<uint>("flags");

    const Table rows = table(m_reference, QStringLiteral("| Bit | Set when |"));
    QVERIFY2(rows.size() == 5, "the flag table has four bits");
    for (const Row &row : rows.mid(1)) {
        const uint bit = uint(leadingNumber(row.value(0)));
        const QString when = row.value(1);
        if (when.contains(QLatin1String("left button"))) {
            // Set in a press and a wheel turn with the left button down, never in a hover move.
            QTest::newRow("left, press") << int(Kind::Press) << int(Qt::LeftButton) << 0 << bit;
            QTest::newRow("left, wheel") << int(Kind::Wheel) << int(Qt::LeftButton) << 0 << bit;
            QTest::newRow("left, mouse move") << int(Kind::MouseMove) << int(Qt::LeftButton) << 0 << bit;
            // The 0u is needed: the flags column is declared as uint, and Qt Test rejects a value
            // of another type, such as a plain 0.
            QTest::newRow("left, release") << int(Kind::Release) << int(Qt::NoButton) << 0 << 0u;
            // A Qt hover event has no buttons to set, so send drops the left button given here and
            // the expected flags are 0.
            QTest::newRow("left, hover move") << int(Kind::HoverMove) << int(Qt::LeftButton) << 0 << 0u;
            continue;
        }
        // The row is recognised by the first word of its text, so "Shift" must open the cell. An
        // unknown text falls through to NoModifier, which the next check reports.
        const Qt::KeyboardModifier modifier = when.startsWith(QLatin1String("Shift")) ? Qt::ShiftModifier
            : when.startsWith(QLatin1String("Control"))                               ? Qt::ControlModifier
            : when.startsWith(QLatin1String("Alt"))                                   ? Qt::AltModifier
                                                                                      : Qt::NoModifier;
        QVERIFY2(modifier != Qt::NoModifier, qPrintable(QStringLiteral("no such flag: ") + when));
        QTest::newRow(qPrintable(when + QLatin1String(", hover move")))
            << int(Kind::HoverMove) << 0 << int(modifier) << bit;
        QTest::newRow(qPrintable(when + QLatin1String(", release")))
            << int(Kind::Release) << int(Qt::NoButton) << int(modifier) << bit;
    }
}

void docs_records::flagBits()
{
    QFETCH(int, kind);
    QFETCH(int, buttons);
    QFETCH(int, modifiers);
    QFETCH(uint, flags);
    Fixture f;
    f.send(Kind(kind), Qt::LeftButton, Qt::MouseButtons(buttons), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(records.size(), 1);
    // Compares the whole word, not one bit, so a stray second flag fails too. The wheel row is
    // also read through mouse, which relies on wheel.flags lying at the same offset as
    // mouse.flags.
    QCOMPARE(records[0].mouse.flags, flags);
}

void docs_records::wordsByType_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("words"); // the guide's cell for bytes 0, 4, ..., 24

    const Table rows = table(m_reference, QStringLiteral("| Byte | 12 moved |"));
    QVERIFY2(rows.size() == 8, "the word table has a row per word");
    const QHash<QString, Kind> columns {
        { QStringLiteral("12 moved"), Kind::MouseMove },
        { QStringLiteral("13 wheel"), Kind::Wheel },
        { QStringLiteral("15, 16, 17 buttons"), Kind::Press },
        { QStringLiteral("10, 11 keys"), Kind::KeyPress },
        { QStringLiteral("18, 19 enter, leave"), Kind::Enter },
    };
    // Turns the table on its side: one test row per column, starting after the byte column, with
    // that column's seven cells as its words. Press, KeyPress and Enter each stand for the whole
    // group of types in their heading.
    for (int column = 1; column < rows[0].size(); ++column) {
        const QString name = rows[0][column];
        QVERIFY2(columns.contains(name), qPrintable(QStringLiteral("no such column: ") + name));
        QStringList words;
        for (int word = 0; word < 7; ++word) {
            // The rows must run 0, 4, ..., 24, because the cell's place in words is later taken as
            // its offset. The LL gives both sides the same type, as QCOMPARE requires.
            QCOMPARE(leadingNumber(rows[word + 1][0]), 4LL * word);
            words << rows[word + 1][column];
        }
        QTest::newRow(qPrintable(name)) << int(columns.value(name)) << words;
    }
}

// A word the guide gives as 0 is 0; a word it names is that field of the variant, at that
// offset. The events carry something other than 0 in every field they fill.
void docs_records::wordsByType()
{
    QFETCH(int, kind);
    QFETCH(QStringList, words);

    // Offsets are counted from the start of each variant but compared with positions in the whole
    // record, so this relies on the variants starting at byte 0, with the type as their first
    // word.
    const QHash<QString, std::size_t> offsets {
        { QStringLiteral("type"), offsetof(_VsUiEvent, type) },
        { QStringLiteral("mouse.x"), offsetof(_VsUiMouseEvent, x) },
        { QStringLiteral("mouse.y"), offsetof(_VsUiMouseEvent, y) },
        { QStringLiteral("mouse.sceneX"), offsetof(_VsUiMouseEvent, sceneX) },
        { QStringLiteral("mouse.sceneY"), offsetof(_VsUiMouseEvent, sceneY) },
        { QStringLiteral("mouse.flags"), offsetof(_VsUiMouseEvent, flags) },
        { QStringLiteral("mouse.button"), offsetof(_VsUiMouseEvent, button) },
        { QStringLiteral("wheel.x"), offsetof(_VsUiWheelEvent, x) },
        { QStringLiteral("wheel.y"), offsetof(_VsUiWheelEvent, y) },
        { QStringLiteral("wheel.sceneX"), offsetof(_VsUiWheelEvent, sceneX) },
        { QStringLiteral("wheel.sceneY"), offsetof(_VsUiWheelEvent, sceneY) },
        { QStringLiteral("wheel.flags"), offsetof(_VsUiWheelEvent, flags) },
        { QStringLiteral("wheel.delta"), offsetof(_VsUiWheelEvent, delta) },
        { QStringLiteral("key.keyUp"), offsetof(_VsUiKeyEvent, keyUp) },
        { QStringLiteral("key.virtualKey"), offsetof(_VsUiKeyEvent, virtualKey) },
        { QStringLiteral("key.keyCount"), offsetof(_VsUiKeyEvent, keyCount) },
    };

    Fixture f;
    // A key release, so that keyUp is 1; a press elsewhere, so that its button word is set.
    f.send(Kind(kind) == Kind::KeyPress ? Kind::KeyRelease : Kind(kind), Qt::LeftButton, Qt::LeftButton,
        Qt::ShiftModifier);
    QCOMPARE(records.size(), 1);
    std::int32_t got[7];
    // Copying the raw bytes shows the words a variant has no name for, which the guide gives as 0
    // and which could not be checked through its fields.
    std::memcpy(got, &records[0], sizeof got);
    for (int word = 0; word < 7; ++word) {
        const QString cell = words[word];
        if (cell == QLatin1String("0")) {
            QVERIFY2(got[word] == 0,
                qPrintable(QStringLiteral("byte %1 is %2, the guide says 0").arg(4 * word).arg(got[word])));
            continue;
        }
        QVERIFY2(offsets.contains(cell), qPrintable(QStringLiteral("no such field: ") + cell));
        // For the cell in words[3], the named field must lie at byte 12. The value is only checked
        // to be non-zero; exact values are left to the other tests.
        QCOMPARE(offsets.value(cell), std::size_t(4 * word));
        QVERIFY2(got[word] != 0, qPrintable(QStringLiteral("%1 at byte %2 is 0").arg(cell).arg(4 * word)));
    }
}

// The worked press: left button at scene (120.7, 45.2) with Shift, origin (100, 40).
void docs_records::workedPress()
{
    const Table rows = table(m_reference, QStringLiteral("| Byte | 0 | 4 |"));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[2].value(0), QStringLiteral("Value"));
    QVector<qint32> want;
    // A cell without a number becomes -1 here, and a row with more or fewer than seven values
    // fails the final comparison by its length.
    for (const QString &cell : rows[2].mid(1))
        want << qint32(leadingNumber(cell));

    Fixture f;
    // Uses send's default point. 120.7 would truncate to 120 but round to 121, so comparing with
    // the guide's numbers also fixes how fractions are dropped.
    f.send(Kind::Press, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(records.size(), 1);
    QVector<qint32> got(7);
    // The seven words give room for 28 bytes, so a record that grows needs a larger vector here.
    std::memcpy(got.data(), &records[0], sizeof(_VsUiEvent));
    QCOMPARE(got, want);
}

// Provides main with the application object that the graphics scene needs. The moc include after
// it has to stay, as the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(docs_records)
#include "docs_records.moc"
