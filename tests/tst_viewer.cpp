// Runs the example viewer headless with a script, as a host developer would, and checks what
// it prints and the picture it writes.
#include <QtTest>

#include <QtCore/QDir>
#include <QtCore/QHash>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/qmath.h>
#include <QtGui/QImage>

#include <Vesk/Version.h>

#include <cmath>

namespace {

// Window 1004x500 after the script's resize: view 1 at x 0..499, view 2 at x 504..1003, in
// logical pixels; the pictures are in device pixels, these times the display ratio.
const int viewLeft[2] = { 0, 504 };
const int viewWidth = 500;
const int viewHeight = 500;

// The ratios the loop script runs at, as QT_SCALE_FACTOR takes them. Wine keeps a window
// within the screen, 1280 pixels wide in the tests, where the window fits only at ratio 1.
#ifdef Q_OS_WIN
const char *const loopRatios[] = { "1" };
#else
const char *const loopRatios[] = { "1", "1.5", "2" };
#endif

int devicePixels(int logical, double ratio)
{
    return qRound(logical * ratio);
}

struct Run
{
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QStringList out;
    QString err;
};

Run runViewer(const QStringList &arguments,
    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
    const QString &workingDirectory = QString())
{
    Run run;
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(QStringLiteral(TESSARY_VIEWER), arguments);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.exitStatus = process.exitStatus();
    // Windows ends its lines with CR LF.
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput())
                  .remove(QLatin1Char('\r'))
                  .split(QLatin1Char('\n'));
    run.err = QString::fromLocal8Bit(process.readAllStandardError()).remove(QLatin1Char('\r'));
    return run;
}

// Each expected line is in out, in this order, other lines between them allowed.
void verifyInOrder(const QStringList &out, const QStringList &expected)
{
    int at = 0;
    for (const QString &line : expected) {
        at = out.indexOf(line, at);
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("missing or out of order: '%1'").arg(line)));
        ++at;
    }
}

// The stand-in kernel's colours: grid (0.9, 0.9, 0.9), disc (1.0, 0.55, 0.1), marker (1, 0, 1).
bool isGrid(QRgb p)
{
    return qRed(p) >= 215 && qGreen(p) >= 215 && qBlue(p) >= 215;
}

bool isDisc(QRgb p)
{
    return qRed(p) >= 240 && qGreen(p) >= 120 && qGreen(p) <= 160 && qBlue(p) <= 50;
}

bool isMarker(QRgb p)
{
    return qRed(p) >= 240 && qGreen(p) <= 30 && qBlue(p) >= 240;
}

// Columns that are grid lines from top to bottom of logical rows 440 to 495: below the disc in
// every picture of the loop script, and far from the overlay, whose text runs below its panel
// where the platform's fixed font has a tall line (Wine).
QList<int> gridColumns(const QImage &view, double ratio)
{
    const int top = devicePixels(440, ratio);
    const int bottom = devicePixels(496, ratio);
    QList<int> columns;
    for (int x = 0; x < view.width(); ++x) {
        int grid = 0;
        for (int y = top; y < bottom; ++y)
            grid += isGrid(view.pixel(x, y));
        if (grid * 14 >= (bottom - top) * 13)
            columns.append(x);
    }
    return columns;
}

// Rows from logical 50 down, below the overlay's panel, that are grid lines across columns 1 to
// 14: left of the overlay's text, the disc and the markers. A vertical line among them leaves
// the rows between the horizontal ones well short of 14.
QList<int> gridRows(const QImage &view, double ratio)
{
    QList<int> rows;
    for (int y = devicePixels(50, ratio); y < view.height(); ++y) {
        int grid = 0;
        for (int x = 1; x < 15; ++x)
            grid += isGrid(view.pixel(x, y));
        if (grid == 14)
            rows.append(y);
    }
    return rows;
}

QList<int> lattice(int first, int spacing, int end)
{
    QList<int> values;
    for (int v = first; v < end; v += spacing)
        values.append(v);
    return values;
}

} // namespace

class tst_Viewer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void records_data();
    void records();
    void frameTrace_data();
    void frameTrace();
    void inactiveResizeUsesItsDocument();
    void stopOrder();
    void worldInBothViews_data();
    void worldInBothViews();
    void overlayAboveWorld_data();
    void overlayAboveWorld();
    void groundRebuiltOnlyToGrow();
    void viewsAtTheirDeviceOffsets_data();
    void viewsAtTheirDeviceOffsets();
    void paintBracketInDevicePixels_data();
    void paintBracketInDevicePixels();
    void loopPicture_data();
    void loopPicture();
    void loopLeavesTheOtherViewAlone_data();
    void loopLeavesTheOtherViewAlone();
    void loopRecords_data();
    void loopRecords();
    void helpAndVersion_data();
    void helpAndVersion();
    void badInvocation_data();
    void badInvocation();
    void noDisplay_data();
    void noDisplay();

private:
    QTemporaryDir m_dir;
    Run m_run;
    QImage m_image;
    QHash<QString, Run> m_loops; // by ratio
};

void tst_Viewer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString png = m_dir.filePath(QStringLiteral("viewer.png"));
    m_run = runViewer({ QStringLiteral("--trace"), QStringLiteral("--script"), QStringLiteral(VIEWER_SCRIPT),
        QStringLiteral("--frames"), QStringLiteral("2"), QStringLiteral("--screenshot"), png });
    QCOMPARE(m_run.exitStatus, QProcess::NormalExit);
    QVERIFY2(m_run.exitCode == 0, qPrintable(m_run.err));
    QVERIFY(m_image.load(png));
    QCOMPARE(m_image.size(), QSize(1004, 500));
    m_image = m_image.convertToFormat(QImage::Format_RGB32);

    // The loop script writes its screenshots into the working directory, one per ratio, with
    // Qt scaling the whole window by exactly that ratio. The script is copied there and named
    // by its full path in that directory: on Windows a path without a drive, as the source
    // directory's under Wine, is on the working directory's drive.
    for (const char *ratio : loopRatios) {
        const QString name = QLatin1String(ratio);
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("ratio-") + name));
        const QString dir = m_dir.filePath(QStringLiteral("ratio-") + name);
        const QString loopScript = dir + QStringLiteral("/loop.script");
        QVERIFY(QFile::copy(QStringLiteral(VIEWER_LOOP_SCRIPT), loopScript));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), name);
        environment.insert(QStringLiteral("QT_SCALE_FACTOR_ROUNDING_POLICY"), QStringLiteral("PassThrough"));
        environment.insert(QStringLiteral("QT_AUTO_SCREEN_SCALE_FACTOR"), QStringLiteral("0"));
        environment.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
        const Run run = runViewer({ QStringLiteral("--trace"), QStringLiteral("--script=") + loopScript,
                                      QStringLiteral("--frames=1") },
            environment, dir);
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        m_loops.insert(name, run);
    }
}

// A loop screenshot of that ratio, as RGB32.
static QImage loopShot(const QTemporaryDir &dir, const QString &ratio, const QString &file)
{
    QImage image;
    if (!image.load(dir.filePath(QStringLiteral("ratio-%1/%2").arg(ratio, file))))
        return QImage();
    return image.convertToFormat(QImage::Format_RGB32);
}

// Whole lines, in this order, among everything the viewer prints.
void tst_Viewer::records_data()
{
    QTest::addColumn<QStringList>("expected");
    // The drag pans by (40, 25): the move that made the pan was read at the old origin, the
    // release at the new one, so it names the world point pressed.
    QTest::newRow("left drag with Shift") << QStringList {
        QStringLiteral("enter view 1"),
        QStringLiteral("move     scene 120,45 world 20,5 flags none (0x00) view 1"),
        QStringLiteral("press    left(2) scene 120,45 world 20,5 flags left|shift (0x05) view 1"),
        QStringLiteral("move     scene 160,70 world 60,30 flags left (0x01) view 1"),
        QStringLiteral("release  left(1) scene 160,70 world 20,5 flags none (0x00) view 1"),
    };
    QTest::newRow("wheel with Control and Alt, after the pan") << QStringList { QStringLiteral(
        "wheel    scene 300,140 world 160,75 flags ctrl|alt (0x28) delta -120 view 1") };
    // View 2 has a view of its own: its origin did not move with view 1's. Its records read it
    // also while view 1's document is the current one.
    QTest::newRow("hover on the inactive view") << QStringList {
        QStringLiteral("enter view 2"),
        QStringLiteral("move     scene 130,80 world 30,40 flags none (0x00) view 2"),
    };
    QTest::newRow("click on the inactive view activates it first") << QStringList {
        QStringLiteral("activate view=2 doc=harbour.dgn"),
        QStringLiteral("press    middle(5) scene 350,340 world 250,300 flags none (0x00) view 2"),
        QStringLiteral("release  middle(4) scene 350,340 world 250,300 flags none (0x00) view 2"),
    };
    QTest::newRow("key into the focused view") << QStringList {
        QStringLiteral("keydown  vkey VK_F1 (0x70) count 1 view 2"),
        QStringLiteral("keyup    vkey VK_F1 (0x70) count 1 view 2"),
        QStringLiteral("keydown  vkey VK_F12 (0x7b) count 1 view 2"),
        QStringLiteral("activate view=1 doc=plant.dgn"),
    };
    QTest::newRow("second device shares the first one's contexts") << QStringList {
        QStringLiteral("view 1 doc=plant.dgn kernel-context=#1 share=null"),
        QStringLiteral("view 2 doc=harbour.dgn kernel-context=#2 share=#1 gl-sharing=yes"),
    };
}

void tst_Viewer::records()
{
    QFETCH(QStringList, expected);
    verifyInOrder(m_run.out, expected);
}

// The last frame of each view, exactly: the host's bracket around Qt's painting of the scene,
// with the ground passes only in the active one.
void tst_Viewer::frameTrace_data()
{
    QTest::addColumn<QString>("headingPrefix");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("active view") << QStringLiteral(" view=1 doc=plant.dgn active rect=0,0,500,500")
                                 << QStringList {
                                        QStringLiteral("KoDi::Context::makeCurrent(context=#1)"),
                                        QStringLiteral("diEnterUpdate(x=0, y=0, width=500, height=500)"),
                                        QStringLiteral("diDblBufferSwitch(on=1, mode=1)"),
                                        QStringLiteral("LuDispPriVars::get(name=null)"),
                                        QStringLiteral("diEnterEcho()"),
                                        QStringLiteral("diEchoOff()"),
                                        QStringLiteral("diLeaveEcho()"),
                                        QStringLiteral("diEnterPaint(x=0, y=0, width=500, height=500)"),
                                        QStringLiteral("diDrawWorld()"),
                                        QStringLiteral("diLeavePaint(x=0, y=0, width=500, height=500)"),
                                        QStringLiteral("diEnterEcho()"),
                                        QStringLiteral("diEchoResume()"),
                                        QStringLiteral("diLeaveEcho()"),
                                        QStringLiteral("diDblBufferSwitch(on=0, mode=0)"),
                                        QStringLiteral("diLeaveUpdate(x=0, y=0, width=500, height=500)"),
                                    };
    QTest::newRow("inactive view") << QStringLiteral(" view=2 doc=harbour.dgn inactive rect=0,0,500,500")
                                   << QStringList {
                                          QStringLiteral("diEnvMakeCurrent(document=harbour.dgn)"),
                                          QStringLiteral("KoDi::Context::makeCurrent(context=#2)"),
                                          QStringLiteral("diEnterUpdate(x=0, y=0, width=500, height=500)"),
                                          QStringLiteral("diDblBufferSwitch(on=1, mode=1)"),
                                          QStringLiteral("diEnterPaint(x=0, y=0, width=500, height=500)"),
                                          QStringLiteral("diDrawWorld()"),
                                          QStringLiteral("diLeavePaint(x=0, y=0, width=500, height=500)"),
                                          QStringLiteral("diDblBufferSwitch(on=0, mode=0)"),
                                          QStringLiteral("diLeaveUpdate(x=0, y=0, width=500, height=500)"),
                                          QStringLiteral("diEnvMakeCurrent(document=plant.dgn)"),
                                      };
}

void tst_Viewer::frameTrace()
{
    QFETCH(QString, headingPrefix);
    QFETCH(QStringList, calls);
    int heading = -1;
    for (int i = 0; i < m_run.out.size(); ++i) {
        const QString &line = m_run.out.at(i);
        if (line.startsWith(QLatin1String("frame ")) && line.endsWith(headingPrefix))
            heading = i;
    }
    QVERIFY2(heading >= 0, "no frame of that view in the trace");
    QStringList got;
    for (int i = heading + 1; i < m_run.out.size() && m_run.out.at(i).startsWith(QLatin1String("    ")); ++i)
        got.append(m_run.out.at(i).mid(4));
    QCOMPARE(got, calls);
}

// The script's first resize reaches the inactive scene through its own document.
void tst_Viewer::inactiveResizeUsesItsDocument()
{
    const int at = m_run.out.indexOf(QStringLiteral("resize   view=2 scene=100,40,500x500"));
    QVERIFY(at >= 0);
    const QStringList expected {
        QStringLiteral("    diEnvMakeCurrent(document=harbour.dgn)"),
        QStringLiteral("    diWinResize(x=0, y=0, width=500, height=500)"),
        QStringLiteral("    diEnvMakeCurrent(document=plant.dgn)"),
    };
    QCOMPARE(m_run.out.mid(at + 1, 3), expected);
}

// System::init() built the ground buffers at the 1280x1024 screen. The views shrinking from
// 500x520 to 500x500 rebuild nothing; growing to 1348x1100 each (a 2700x1100 window) rebuilds
// them at the larger of both sizes; shrinking back rebuilds nothing.
void tst_Viewer::groundRebuiltOnlyToGrow()
{
    QStringList ground;
    for (const QString &line : m_run.out) {
        if (line.startsWith(QLatin1String("ground ")))
            ground.append(line);
    }
    QCOMPARE(ground, QStringList { QStringLiteral("ground   1348x1100") });
}

void tst_Viewer::viewsAtTheirDeviceOffsets_data()
{
    QTest::addColumn<QString>("ratio");
    for (const char *ratio : loopRatios)
        QTest::newRow(ratio) << QString::fromLatin1(ratio);
}

// In device pixels: each view's world fills it from its own offset, to its far corner, and the
// window's background shows in the gap between them.
void tst_Viewer::viewsAtTheirDeviceOffsets()
{
    QFETCH(QString, ratio);
    const double r = ratio.toDouble();
    const QImage image = loopShot(m_dir, ratio, QStringLiteral("before.png"));
    QCOMPARE(image.size(), QSize(devicePixels(1004, r), devicePixels(500, r)));
    const QColor gap = image.pixelColor(devicePixels(502, r), devicePixels(250, r));
    QCOMPARE(gap, QColor(40, 40, 40));
    // Near each view's top left, the world's sky: each document's own colour.
    QColor sky[2];
    for (int view = 0; view < 2; ++view) {
        sky[view] = image.pixelColor(devicePixels(viewLeft[view] + 20, r) + 1, devicePixels(70, r) + 1);
        QVERIFY2(sky[view] != QColor(40, 40, 40) && sky[view].value() > 10,
            qPrintable(QStringLiteral("view %1 sky %2").arg(view + 1).arg(sky[view].name())));
    }
    QVERIFY2(qAbs(sky[0].red() - sky[1].red()) + qAbs(sky[0].green() - sky[1].green())
                + qAbs(sky[0].blue() - sky[1].blue())
            > 30,
        qPrintable(sky[0].name() + QLatin1Char(' ') + sky[1].name()));
    // The disc in the middle, and the ground at the far corner: the world fills the view.
    for (int view = 0; view < 2; ++view) {
        const int left = devicePixels(viewLeft[view], r);
        const int width = devicePixels(viewWidth, r);
        const int height = devicePixels(viewHeight, r);
        const QColor middle = image.pixelColor(left + width / 2, height / 2);
        QVERIFY2(isDisc(middle.rgb()),
            qPrintable(QStringLiteral("view %1 middle %2").arg(view + 1).arg(middle.name())));
        const QColor corner = image.pixelColor(left + width - 3, height - 3);
        QVERIFY2(corner != QColor(40, 40, 40) && corner.value() > 10 && !isDisc(corner.rgb()),
            qPrintable(QStringLiteral("view %1 corner %2").arg(view + 1).arg(corner.name())));
    }
}

// System::exit() with the first context current, then the devices' kernel contexts.
void tst_Viewer::stopOrder()
{
    const int at = m_run.out.indexOf(QStringLiteral("stop: System::exit(), scenes, devices"));
    QVERIFY(at >= 0);
    const QStringList expected {
        QStringLiteral("    KoDi::Context::makeCurrent(context=#1)"),
        QStringLiteral("    glDeleteBufferRegion(handle=256)"),
        QStringLiteral("    glDeleteBufferRegion(handle=257)"),
        QStringLiteral("    ~KoDi::Context(context=#1)"),
        QStringLiteral("    ~KoDi::Context(context=#2)"),
        QString(),
    };
    QCOMPARE(m_run.out.mid(at + 1), expected);
}

void tst_Viewer::worldInBothViews_data()
{
    QTest::addColumn<int>("view");
    QTest::newRow("view 1") << 0;
    QTest::newRow("view 2") << 1;
}

void tst_Viewer::worldInBothViews()
{
    QFETCH(int, view);
    const int left = viewLeft[view];
    // Below the overlay: the kernel's gradient, grid and disc, not one flat colour.
    QSet<QRgb> colours;
    for (int y = 60; y < viewHeight; y += 7) {
        for (int x = 0; x < viewWidth; x += 7)
            colours.insert(m_image.pixel(left + x, y));
    }
    QVERIFY2(colours.size() > 30, qPrintable(QStringLiteral("%1 colours").arg(colours.size())));
    // The disc in the middle is the kernel's orange, (1.0, 0.55, 0.1).
    const QColor middle = m_image.pixelColor(left + viewWidth / 2, viewHeight / 2);
    QVERIFY2(
        qAbs(middle.red() - 255) <= 3 && qAbs(middle.green() - 140) <= 3 && qAbs(middle.blue() - 25) <= 3,
        qPrintable(middle.name()));
    // Each document has a world of its own colour: the two views differ above the disc.
    const QColor mine = m_image.pixelColor(left + 20, 70);
    const QColor other = m_image.pixelColor(viewLeft[1 - view] + 20, 70);
    QVERIFY2(
        qAbs(mine.red() - other.red()) + qAbs(mine.green() - other.green()) + qAbs(mine.blue() - other.blue())
            > 30,
        qPrintable(mine.name() + QLatin1Char(' ') + other.name()));
}

void tst_Viewer::overlayAboveWorld_data()
{
    worldInBothViews_data();
}

// The overlay panel in the foreground layer covers the world where it lies.
void tst_Viewer::overlayAboveWorld()
{
    QFETCH(int, view);
    const int left = viewLeft[view];
    // Panel at view pixels 8..491 x 8..47, colour (24, 24, 24); its right end carries no text.
    for (const QPoint p : { QPoint(480, 10), QPoint(486, 28), QPoint(480, 45) })
        QCOMPARE(m_image.pixelColor(left + p.x(), p.y()), QColor(24, 24, 24));
    // The world shows just outside it.
    QVERIFY(m_image.pixelColor(left + 486, 52) != QColor(24, 24, 24));
    QVERIFY(m_image.pixelColor(left + 4, 28) != QColor(24, 24, 24));
    // And the panel's text is drawn on it.
    int textPixels = 0;
    for (int y = 10; y < 46; ++y) {
        for (int x = 16; x < 300; ++x) {
            const QColor c = m_image.pixelColor(left + x, y);
            if (c.red() > 150 && c.green() > 150 && c.blue() < c.red())
                ++textPixels;
        }
    }
    QVERIFY2(textPixels > 50, qPrintable(QString::number(textPixels)));
}

void tst_Viewer::paintBracketInDevicePixels_data()
{
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<int>("size"); // of the 500x500 view, in device pixels
    QTest::newRow("1") << QStringLiteral("1") << 500;
    QTest::newRow("1.5") << QStringLiteral("1.5") << 750;
    QTest::newRow("2") << QStringLiteral("2") << 1000;
}

// The host's bracket and the world's paint of the last frame of view 1 take its device pixels.
void tst_Viewer::paintBracketInDevicePixels()
{
    QFETCH(QString, ratio);
    if (!m_loops.contains(ratio))
        QSKIP("the loop script does not run at this ratio here");
    QFETCH(int, size);
    const QStringList &out = m_loops.value(ratio).out;
    const QString tail = QStringLiteral(" view=1 doc=plant.dgn active rect=0,0,%1,%1").arg(size);
    int heading = -1;
    for (int i = 0; i < out.size(); ++i) {
        if (out.at(i).startsWith(QLatin1String("frame ")) && out.at(i).contains(QLatin1String(" view=1 ")))
            heading = i;
    }
    QVERIFY(heading >= 0);
    QVERIFY2(out.at(heading).endsWith(tail), qPrintable(out.at(heading)));
    const QString rect = QStringLiteral("(x=0, y=0, width=%1, height=%1)").arg(size);
    QStringList calls;
    for (int i = heading + 1; i < out.size() && out.at(i).startsWith(QLatin1String("    ")); ++i) {
        const QString call = out.at(i).mid(4);
        if (call.startsWith(QLatin1String("diEnter")) || call.startsWith(QLatin1String("diLeave")))
            calls.append(call);
    }
    const QStringList expected { QStringLiteral("diEnterUpdate") + rect, QStringLiteral("diEnterEcho()"),
        QStringLiteral("diLeaveEcho()"), QStringLiteral("diEnterPaint") + rect,
        QStringLiteral("diLeavePaint") + rect, QStringLiteral("diEnterEcho()"),
        QStringLiteral("diLeaveEcho()"), QStringLiteral("diLeaveUpdate") + rect };
    QCOMPARE(calls, expected);
}

// View 1 of each screenshot of the loop script, in device pixels: where the grid, the disc and
// the marker are. The kernel's window is the view's device size, 500 r square, and its world
// unit is a device pixel: home (pan 0, 0, zoom 1) has grid lines on multiples of 40, the disc
// at the middle with radius 125 r. The origin's home is the scene origin (100, 40) times r.
//
// Ratio 1: the drag pans by (23, 14). The wheel step zooms by 1.25 about the world point
// (176, 284), moving the origin by a quarter of it, (-44, -71): pan (-21, -57), so a world
// point p is drawn at (-21, -57) + 1.25 p.
// Ratio 1.5: home (150, 60); the press at scene (220, 200) is device (330, 300), world
// (180, 240). The moves read (196, 250) and then, at origin (166, 70), (198, 251): pans of
// (16, 10) and (18, 11), (34, 21) in all. The wheel at scene (299, 338), device (448.5, 507),
// reads (264, 426) at origin (184, 81); a quarter of it, rounded, is (-66, -107): pan
// (-32, -86).
// Ratio 2: home (200, 80); the press is device (440, 400), world (240, 320). The moves read
// (262, 334) and, at origin (222, 94), (264, 334): pans of (22, 14) and (24, 14), (46, 28) in
// all. The wheel at device (598, 676) reads (352, 568) at origin (246, 108): the origin moves
// by (-88, -142), pan (-42, -114).
void tst_Viewer::loopPicture_data()
{
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("firstColumn");
    QTest::addColumn<int>("firstRow"); // the first grid row from logical 50 down
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QPointF>("discCentre");
    QTest::addColumn<double>("discRadius");
    QTest::addColumn<QPoint>("marker"); // (-1, -1): none
    const QString r1 = QStringLiteral("1"), r15 = QStringLiteral("1.5"), r2 = QStringLiteral("2");
    const QString before = QStringLiteral("before.png"), dragged = QStringLiteral("dragged.png"),
                  zoomed = QStringLiteral("zoomed.png"), home = QStringLiteral("home.png");
    QTest::newRow("before") << r1 << before << 0 << 80 << 40 << QPointF(250, 250) << 125.0 << QPoint(-1, -1);
    // The marker is on the world point pressed, (120, 160), which the drag brought under the
    // release at (143, 174).
    QTest::newRow("dragged") << r1 << dragged << 23 << 54 << 40 << QPointF(273, 264) << 125.0
                             << QPoint(143, 174);
    QTest::newRow("zoomed") << r1 << zoomed << 29 << 93 << 50 << QPointF(291.5, 255.5) << 156.25
                            << QPoint(129, 143);
    QTest::newRow("home") << r1 << home << 0 << 80 << 40 << QPointF(250, 250) << 125.0 << QPoint(120, 160);

    QTest::newRow("before, ratio 1.5")
        << r15 << before << 0 << 80 << 40 << QPointF(375, 375) << 187.5 << QPoint(-1, -1);
    // The marker at world (180, 240) is under the release, view device pixel (214.5, 261).
    QTest::newRow("dragged, ratio 1.5")
        << r15 << dragged << 34 << 101 << 40 << QPointF(409, 396) << 187.5 << QPoint(214, 261);
    QTest::newRow("zoomed, ratio 1.5")
        << r15 << zoomed << 18 << 114 << 50 << QPointF(436.75, 382.75) << 234.375 << QPoint(193, 214);
    QTest::newRow("home, ratio 1.5") << r15 << home << 0 << 80 << 40 << QPointF(375, 375) << 187.5
                                     << QPoint(180, 240);

    QTest::newRow("before, ratio 2") << r2 << before << 0 << 120 << 40 << QPointF(500, 500) << 250.0
                                     << QPoint(-1, -1);
    QTest::newRow("dragged, ratio 2")
        << r2 << dragged << 6 << 108 << 40 << QPointF(546, 528) << 250.0 << QPoint(286, 348);
    QTest::newRow("zoomed, ratio 2") << r2 << zoomed << 8 << 136 << 50 << QPointF(583, 511) << 312.5
                                     << QPoint(258, 286);
    QTest::newRow("home, ratio 2") << r2 << home << 0 << 120 << 40 << QPointF(500, 500) << 250.0
                                   << QPoint(240, 320);
}

void tst_Viewer::loopPicture()
{
    QFETCH(QString, ratio);
    if (!m_loops.contains(ratio))
        QSKIP("the loop script does not run at this ratio here");
    QFETCH(QString, file);
    QFETCH(int, firstColumn);
    QFETCH(int, firstRow);
    QFETCH(int, spacing);
    QFETCH(QPointF, discCentre);
    QFETCH(double, discRadius);
    QFETCH(QPoint, marker);
    const double r = ratio.toDouble();
    const QImage window = loopShot(m_dir, ratio, file);
    QCOMPARE(window.size(), QSize(devicePixels(1004, r), devicePixels(500, r)));
    const int width = devicePixels(viewWidth, r);
    const int height = devicePixels(viewHeight, r);
    const QImage view = window.copy(devicePixels(viewLeft[0], r), 0, width, height);

    QCOMPARE(gridColumns(view, r), lattice(firstColumn, spacing, width));
    QCOMPARE(gridRows(view, r), lattice(firstRow, spacing, height));

    double sumX = 0, sumY = 0;
    int disc = 0;
    QRect markerBox;
    for (int y = 0; y < view.height(); ++y) {
        for (int x = 0; x < view.width(); ++x) {
            const QRgb p = view.pixel(x, y);
            if (isDisc(p)) {
                sumX += x + 0.5;
                sumY += y + 0.5;
                ++disc;
            } else if (isMarker(p)) {
                markerBox |= QRect(x, y, 1, 1);
            }
        }
    }
    QVERIFY(disc > 0);
    const QPointF centre(sumX / disc, sumY / disc);
    QVERIFY2(qAbs(centre.x() - discCentre.x()) <= 1 && qAbs(centre.y() - discCentre.y()) <= 1,
        qPrintable(QStringLiteral("disc centre %1,%2").arg(centre.x()).arg(centre.y())));
    const double radius = std::sqrt(disc / M_PI);
    QVERIFY2(qAbs(radius - discRadius) <= 1.5, qPrintable(QStringLiteral("disc radius %1").arg(radius)));

    if (marker.x() < 0) {
        QVERIFY2(markerBox.isNull(), "a marker before any press");
    } else {
        // A 9 by 9 square of device pixels centred on its pixel, whatever the ratio.
        QCOMPARE(markerBox, QRect(marker - QPoint(4, 4), QSize(9, 9)));
    }
}

void tst_Viewer::loopLeavesTheOtherViewAlone_data()
{
    viewsAtTheirDeviceOffsets_data();
}

// View 2 saw no input: its pixels are the same in every screenshot.
void tst_Viewer::loopLeavesTheOtherViewAlone()
{
    QFETCH(QString, ratio);
    const double r = ratio.toDouble();
    const QRect view2(
        devicePixels(viewLeft[1], r), 0, devicePixels(viewWidth, r), devicePixels(viewHeight, r));
    const QImage first = loopShot(m_dir, ratio, QStringLiteral("before.png")).copy(view2);
    QVERIFY(!first.isNull());
    for (const char *file : { "dragged.png", "zoomed.png", "home.png" })
        QVERIFY2(loopShot(m_dir, ratio, QLatin1String(file)).copy(view2) == first, file);
}

// The records of the loop, in order; the scene positions are Qt's, the world ones the kernel's
// device pixels, as worked out above loopPicture_data(). Each drag move pans by its step from
// the press, after its own record was read at the origin before it.
void tst_Viewer::loopRecords_data()
{
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("drag")
        << QStringLiteral("1")
        << QStringList {
               QStringLiteral("press    left(2) scene 220,200 world 120,160 flags left (0x01) view 1"),
               QStringLiteral("move     scene 231,207 world 131,167 flags left (0x01) view 1"),
               QStringLiteral("move     scene 243,214 world 132,167 flags left (0x01) view 1"),
               QStringLiteral("release  left(1) scene 243,214 world 120,160 flags none (0x00) view 1"),
           };
    QTest::newRow("wheel after the drag")
        << QStringLiteral("1")
        << QStringList { QStringLiteral(
               "wheel    scene 299,338 world 176,284 flags none (0x00) delta 120 view 1") };
    QTest::newRow("Home") << QStringLiteral("1")
                          << QStringList { QStringLiteral("keydown  vkey VK_HOME (0x24) count 1 view 1") };
    QTest::newRow("drag and wheel, ratio 1.5")
        << QStringLiteral("1.5")
        << QStringList {
               QStringLiteral("press    left(2) scene 220,200 world 180,240 flags left (0x01) view 1"),
               QStringLiteral("move     scene 231,207 world 196,250 flags left (0x01) view 1"),
               QStringLiteral("move     scene 243,214 world 198,251 flags left (0x01) view 1"),
               QStringLiteral("release  left(1) scene 243,214 world 180,240 flags none (0x00) view 1"),
               QStringLiteral("wheel    scene 299,338 world 264,426 flags none (0x00) delta 120 view 1"),
           };
    QTest::newRow("drag and wheel, ratio 2")
        << QStringLiteral("2")
        << QStringList {
               QStringLiteral("press    left(2) scene 220,200 world 240,320 flags left (0x01) view 1"),
               QStringLiteral("move     scene 231,207 world 262,334 flags left (0x01) view 1"),
               QStringLiteral("move     scene 243,214 world 264,334 flags left (0x01) view 1"),
               QStringLiteral("release  left(1) scene 243,214 world 240,320 flags none (0x00) view 1"),
               QStringLiteral("wheel    scene 299,338 world 352,568 flags none (0x00) delta 120 view 1"),
           };
}

void tst_Viewer::loopRecords()
{
    QFETCH(QString, ratio);
    if (!m_loops.contains(ratio))
        QSKIP("the loop script does not run at this ratio here");
    QFETCH(QStringList, expected);
    verifyInOrder(m_loops.value(ratio).out, expected);
}

void tst_Viewer::helpAndVersion_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("contains");
    QTest::newRow("help") << QStringLiteral("--help")
                          << QStringList { QStringLiteral("--trace"), QStringLiteral("--script FILE"),
                                 QStringLiteral("--demo"), QStringLiteral("--frames N"),
                                 QStringLiteral("--screenshot FILE.png"), QStringLiteral("--version"),
                                 QStringLiteral("press(16)"), QStringLiteral("dblclick(17)"),
                                 QStringLiteral("right(7)"), QStringLiteral("alt(0x20)"),
                                 QStringLiteral("VK_HOME (0x24)"), QStringLiteral("screenshot FILE.png") };
    QTest::newRow("version") << QStringLiteral("-v")
                             << QStringList { QStringLiteral("tessary-viewer " TESSARY_VERSION_STRING) };
}

// Printed on stdout with status 0, without a display.
void tst_Viewer::helpAndVersion()
{
    QFETCH(QString, option);
    QFETCH(QStringList, contains);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    const Run run = runViewer({ option }, environment);
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    const QString out = run.out.join(QLatin1Char('\n'));
    for (const QString &text : contains)
        QVERIFY2(out.contains(text), qPrintable(text));
}

void tst_Viewer::badInvocation_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("scriptText"); // written to a file passed with --script
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown option") << QStringList { QStringLiteral("--bogus") } << QString() << 2
                                    << QStringLiteral("tessary-viewer: unknown option '--bogus'");
    QTest::newRow("unknown option with a value")
        << QStringList { QStringLiteral("--speed=3") } << QString() << 2
        << QStringLiteral("tessary-viewer: unknown option '--speed'");
    QTest::newRow("stray argument") << QStringList { QStringLiteral("demo") } << QString() << 2
                                    << QStringLiteral("tessary-viewer: unexpected argument 'demo'");
    QTest::newRow("demo and script")
        << QStringList { QStringLiteral("--demo"), QStringLiteral("--script=my.script") } << QString() << 2
        << QStringLiteral(
               "tessary-viewer: --demo and --script each name the script to play; give one of them");
    QTest::newRow("frames twice") << QStringList { QStringLiteral("--frames=2"), QStringLiteral("--frames"),
        QStringLiteral("3") } << QString()
                                  << 2 << QStringLiteral("tessary-viewer: --frames is given more than once");
    QTest::newRow("frames=value not a number")
        << QStringList { QStringLiteral("--frames=0") } << QString() << 2
        << QStringLiteral("tessary-viewer: --frames needs a whole number from 1 to 10000, not '0'");
    QTest::newRow("frames without value") << QStringList { QStringLiteral("--frames") } << QString() << 2
                                          << QStringLiteral("tessary-viewer: option --frames needs a value");
    QTest::newRow("frames not a number")
        << QStringList { QStringLiteral("--frames"), QStringLiteral("two") } << QString() << 2
        << QStringLiteral("tessary-viewer: --frames needs a whole number from 1 to 10000, not 'two'");
    QTest::newRow("screenshot not png")
        << QStringList { QStringLiteral("--screenshot"), QStringLiteral("a.jpg") } << QString() << 2
        << QStringLiteral("tessary-viewer: --screenshot needs a file name ending in .png, not 'a.jpg'");
    QTest::newRow("unreadable script")
        << QStringList { QStringLiteral("--script"), QStringLiteral("/nonexistent/viewer.script") }
        << QString() << 2
        << QStringLiteral("tessary-viewer: cannot read script '/nonexistent/viewer.script'");
    QTest::newRow("unknown step") << QStringList() << QStringLiteral("# fine\nmove 1 3 4\njump 1 2\n") << 2
                                  << QStringLiteral("line 3: unknown step 'jump'");
    QTest::newRow("no such view") << QStringList() << QStringLiteral("press 3 left 1 1\n") << 2
                                  << QStringLiteral("line 1: the view must be 1 or 2, not '3'");
    QTest::newRow("missing coordinate") << QStringList() << QStringLiteral("\n\nrelease 1 left 5\n") << 2
                                        << QStringLiteral("line 3: 'release' needs y");
    QTest::newRow("unknown key") << QStringList() << QStringLiteral("key 1 Nokey\n") << 2
                                 << QStringLiteral("line 1: unknown key 'Nokey'");
    QTest::newRow("virtual-key code out of range") << QStringList() << QStringLiteral("key 1 0x1ff\n") << 2
                                                   << QStringLiteral("line 1: unknown key '0x1ff'");
    QTest::newRow("screenshot not png")
        << QStringList() << QStringLiteral("screenshot a.bmp\n") << 2
        << QStringLiteral("line 1: the screenshot needs a file name ending in .png, not 'a.bmp'");
    QTest::newRow("resize trailing word") << QStringList() << QStringLiteral("resize 300 200 now\n") << 2
                                          << QStringLiteral("line 1: unexpected 'now' at the end");
}

void tst_Viewer::badInvocation()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, scriptText);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    if (!scriptText.isNull()) {
        const QString path = m_dir.filePath(QStringLiteral("bad.script"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(scriptText.toUtf8());
        file.close();
        arguments << QStringLiteral("--script") << path;
    }
    const Run run = runViewer(arguments);
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
}

void tst_Viewer::noDisplay_data()
{
    QTest::addColumn<QString>("display"); // null: unset
    QTest::addColumn<QString>("message");
    QTest::newRow("DISPLAY unset")
        << QString()
        << QStringLiteral("tessary-viewer: DISPLAY is not set; run under xvfb-run -a, or use scripts/demo");
    // No X server listens on a display number this high.
    QTest::newRow("DISPLAY unreachable")
        << QStringLiteral(":64999") << QStringLiteral("tessary-viewer: cannot open display \":64999\"");
}

// Without a display the viewer says which one in a single line and exits 1; Qt does not abort.
void tst_Viewer::noDisplay()
{
#if !defined(Q_OS_UNIX) || defined(Q_OS_MACOS)
    QSKIP("an X display is what the xcb platform needs; here Qt's own platform opens the screen");
#endif
    QFETCH(QString, display);
    QFETCH(QString, message);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (display.isNull())
        environment.remove(QStringLiteral("DISPLAY"));
    else
        environment.insert(QStringLiteral("DISPLAY"), display);

    const Run run = runViewer({ QStringLiteral("--frames"), QStringLiteral("1") }, environment);
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, message + QLatin1Char('\n'));
    QCOMPARE(run.out, QStringList { QString() });
}

QTEST_MAIN(tst_Viewer)
#include "tst_viewer.moc"
