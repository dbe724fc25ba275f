// Runs the minimal host program headless and checks, in the frame it reads back from GL,
// that the kernel drew the world of the document it made current.
#include <QtTest>

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

class tst_Minimal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void worldDrawn_data();
    void worldDrawn();

private:
    QTemporaryDir m_dir;
    QImage m_frame;
};

void tst_Minimal::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString png = m_dir.filePath(QStringLiteral("minimal.png"));
    QProcess process;
    process.start(QStringLiteral(TESSARY_MINIMAL), { QStringLiteral("--screenshot"), png });
    QVERIFY2(process.waitForFinished(60000), "the program did not stop");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    QVERIFY(m_frame.load(png));
    QCOMPARE(m_frame.size(), QSize(640, 480));
}

// The stand-in colours a document's world from the hash of its environment name: for
// "plant.dgn" (0x7e5a1a48) the sky is (0.391, 0.301, 0.526), shading to 0.35 of that at the
// bottom of the 480-pixel world, under a light grid every 40 pixels and an orange disc.
void tst_Minimal::worldDrawn_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("sky, row 20") << QPoint(20, 20) << QColor(97, 75, 131);
    QTest::newRow("sky, right edge") << QPoint(620, 20) << QColor(97, 75, 131);
    QTest::newRow("ground, row 460") << QPoint(20, 460) << QColor(38, 29, 51);
    QTest::newRow("grid line") << QPoint(40, 20) << QColor(230, 230, 230);
    QTest::newRow("disc at the middle") << QPoint(320, 240) << QColor(255, 140, 25);
}

void tst_Minimal::worldDrawn()
{
    QFETCH(QPoint, pixel);
    QFETCH(QColor, expected);
    const QColor got = m_frame.pixelColor(pixel);
    QVERIFY2(qAbs(got.red() - expected.red()) <= 3 && qAbs(got.green() - expected.green()) <= 3
            && qAbs(got.blue() - expected.blue()) <= 3,
        qPrintable(got.name() + QStringLiteral(", expected ") + expected.name()));
}

QTEST_MAIN(tst_Minimal)
#include "tst_minimal.moc"
