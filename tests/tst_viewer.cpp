// Runs the example viewer headless with a script, as a host developer would, and checks what
// it prints and the picture it writes.
#include <QtTest>

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

namespace {

// Window 1004x500 after the script's resize: view 1 at x 0..499, view 2 at x 504..1003.
const int viewLeft[2] = { 0, 504 };
const int viewWidth = 500;
const int viewHeight = 500;

struct Run
{
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QStringList out;
    QString err;
};

Run runViewer(const QStringList &arguments,
    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    Run run;
    QProcess process;
    process.setProcessEnvironment(environment);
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
    void badInvocation_data();
    void badInvocation();
    void noDisplay_data();
    void noDisplay();

private:
    QTemporaryDir m_dir;
    Run m_run;
    QImage m_image;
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
}

// Whole lines, in this order, among everything the viewer prints.
void tst_Viewer::records_data()
{
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("left drag with Shift") << QStringList {
        QStringLiteral("enter    view=1"),
        QStringLiteral("move     x=20 y=5 scene=120,45 flags=0x00 view=1"),
        QStringLiteral("press    x=20 y=5 scene=120,45 flags=0x05 button=2 view=1"),
        QStringLiteral("move     x=60 y=30 scene=160,70 flags=0x01 view=1"),
        QStringLiteral("release  x=60 y=30 scene=160,70 flags=0x00 button=1 view=1"),
    };
    QTest::newRow("wheel with Control and Alt")
        << QStringList { QStringLiteral("wheel    x=200 y=100 scene=300,140 flags=0x28 delta=-120 view=1") };
    QTest::newRow("click on the inactive view activates it first") << QStringList {
        QStringLiteral("activate view=2 doc=harbour.dgn"),
        QStringLiteral("press    x=250 y=300 scene=350,340 flags=0x00 button=5 view=2"),
        QStringLiteral("release  x=250 y=300 scene=350,340 flags=0x00 button=4 view=2"),
    };
    QTest::newRow("key into the focused view") << QStringList {
        QStringLiteral("keydown  up=0 vkey=0x70 count=1 view=2"),
        QStringLiteral("keyup    up=1 vkey=0x70 count=1 view=2"),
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
    int at = 0;
    for (const QString &line : expected) {
        at = m_run.out.indexOf(line, at);
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("missing or out of order: '%1'").arg(line)));
        ++at;
    }
}

// The last frame of each view, exactly: the host's bracket around Qt's painting of the scene,
// with the ground passes only in the active one.
void tst_Viewer::frameTrace_data()
{
    QTest::addColumn<QString>("headingPrefix");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("active view") << QStringLiteral(" view=1 doc=plant.dgn active rect=0,0,500,500")
                                 << QStringList {
                                        QStringLiteral("KoDi::Context::makeCurrent(#1)"),
                                        QStringLiteral("diEnterUpdate(0,0,500,500)"),
                                        QStringLiteral("diDblBufferSwitch(1,1)"),
                                        QStringLiteral("LuDispPriVars::get(null)"),
                                        QStringLiteral("diEnterEcho()"),
                                        QStringLiteral("diEchoOff()"),
                                        QStringLiteral("diLeaveEcho()"),
                                        QStringLiteral("diEnterPaint(0,0,500,500)"),
                                        QStringLiteral("diDrawWorld()"),
                                        QStringLiteral("diLeavePaint(0,0,500,500)"),
                                        QStringLiteral("diEnterEcho()"),
                                        QStringLiteral("diEchoResume()"),
                                        QStringLiteral("diLeaveEcho()"),
                                        QStringLiteral("diDblBufferSwitch(0,0)"),
                                        QStringLiteral("diLeaveUpdate(0,0,500,500)"),
                                    };
    QTest::newRow("inactive view") << QStringLiteral(" view=2 doc=harbour.dgn inactive rect=0,0,500,500")
                                   << QStringList {
                                          QStringLiteral("diEnvMakeCurrent(harbour.dgn)"),
                                          QStringLiteral("KoDi::Context::makeCurrent(#2)"),
                                          QStringLiteral("diEnterUpdate(0,0,500,500)"),
                                          QStringLiteral("diDblBufferSwitch(1,1)"),
                                          QStringLiteral("diEnterPaint(0,0,500,500)"),
                                          QStringLiteral("diDrawWorld()"),
                                          QStringLiteral("diLeavePaint(0,0,500,500)"),
                                          QStringLiteral("diDblBufferSwitch(0,0)"),
                                          QStringLiteral("diLeaveUpdate(0,0,500,500)"),
                                          QStringLiteral("diEnvMakeCurrent(plant.dgn)"),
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
        QStringLiteral("    diEnvMakeCurrent(harbour.dgn)"),
        QStringLiteral("    diWinResize(0,0,500,500)"),
        QStringLiteral("    diEnvMakeCurrent(plant.dgn)"),
    };
    QCOMPARE(m_run.out.at(at + 1), QStringLiteral("kernel"));
    QCOMPARE(m_run.out.mid(at + 2, 3), expected);
    // Then the ground buffers are rebuilt to the new size.
    QCOMPARE(m_run.out.at(at + 5), QStringLiteral("ground   500x500"));
}

// System::exit() with the first context current, then the devices' kernel contexts.
void tst_Viewer::stopOrder()
{
    const int at = m_run.out.indexOf(QStringLiteral("stop: System::exit(), scenes, devices"));
    QVERIFY(at >= 0);
    const QStringList expected {
        QStringLiteral("    KoDi::Context::makeCurrent(#1)"),
        QStringLiteral("    glDeleteBufferRegion(256)"),
        QStringLiteral("    glDeleteBufferRegion(257)"),
        QStringLiteral("    ~KoDi::Context(#1)"),
        QStringLiteral("    ~KoDi::Context(#2)"),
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

void tst_Viewer::badInvocation_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("scriptText"); // written to a file passed with --script
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown option") << QStringList { QStringLiteral("--bogus") } << QString() << 2
                                    << QStringLiteral("tessary-viewer: unknown argument '--bogus'");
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
