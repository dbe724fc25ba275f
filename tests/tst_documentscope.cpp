#include "scene/DocumentScope_p.h"

#include "KoDi/Kernel.h"
#include "Standin.h"
#include "Tarvik/Quarn/Ds/Document.h"
#include "VsObjDoc.h"

#include <Vesk/Scene.h>

#include <QtTest>

namespace Ds = Tarvik::Quarn::Ds;

namespace {

// Counts completed conversions through either converter below. failingPrefixedUpper also reads it
// to tell which call comes next.
int converterCalls = 0;

// Differs from toLocal8Bit() for every name, so a lookup that skipped it finds another document.
QByteArray prefixedUpper(const QString &text)
{
    ++converterCalls;
    return QByteArray("doc:") + text.toUtf8().toUpper();
}

// The call of failingPrefixedUpper that throws, counted from 1; 0 for none.
int throwingConversion = 0;

// The test comes before the count, so a call that throws is not counted. With throwingConversion
// 2, the first call sees 0 + 1, converts and counts; the second sees 1 + 1 and throws. With 0 the
// sum, at least 1, never matches.
QByteArray failingPrefixedUpper(const QString &text)
{
    if (converterCalls + 1 == throwingConversion)
        throw Standin::Fault("StringToBytes");
    return prefixedUpper(text);
}

// A record of the object manager that no document owns.
VsObjDoc orphanRecord = { nullptr };

} // namespace

// Test labels stand for records: the data functions name them as text, and record() turns them
// into pointers while the test runs, because the documents do not exist yet when the rows are
// built.
class tst_DocumentScope : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init() and cleanup() around each data row, not just each test function, so a
    // row cannot inherit the documents, converter count or globals of the row before it.
    void init();
    void cleanup();

    void switchAndRestore_data();
    void switchAndRestore();
    void nameWorkedOutAtEachUse();
    void nameInTheLocaleEncoding();
    void restoresWhileExceptionPasses_data();
    void restoresWhileExceptionPasses();
    void nested_data();
    void nested();
    void endFollowsTheStart_data();
    void endFollowsTheStart();

private:
    // "og", "null", "orphan", or the name of an open document (its own record).
    VsObjDoc *record(const QString &label) const;
    QByteArray environmentOf(const QString &label) const;

    // The documents opened by init(), keyed by name. A scene name missing here, such as "gamma",
    // is how a row asks for a failed lookup.
    QHash<QString, Ds::Document *> m_docs;
    // VgOg as it was before init() replaced it; cleanup() puts it back.
    VsObjDoc *m_standinOg = nullptr;
};

void tst_DocumentScope::init()
{
    Standin::reset();
    converterCalls = 0;
    throwingConversion = 0;
    m_docs.clear();
    // "doc:ALPHA" is exactly what prefixedUpper makes of "alpha". A scene named "alpha" therefore
    // finds a document with or without the converter, but a different one in each case.
    for (const char *name : { "alpha", "beta", "doc:ALPHA" })
        m_docs.insert(QString::fromLatin1(name), Standin::openDocument(name));
    // A "no document" record that a document owns, so that only the comparison with VgOg,
    // not a missing owner, keeps the scope from switching to it.
    m_standinOg = VgOg;
    VgOg = Standin::openDocument("none")->object();
    VgOm = VgOg;
}

void tst_DocumentScope::cleanup()
{
    // Comes before the reset, so that the reset runs with the original record in VgOg and not with
    // the one belonging to the document "none".
    VgOg = m_standinOg;
    Standin::reset();
    m_docs.clear();
}

// The special labels are tested before the documents, so a document with one of those names could
// not be reached. An unknown label gives null, just as "null" does, since QHash::value returns a
// null pointer for a missing key.
VsObjDoc *tst_DocumentScope::record(const QString &label) const
{
    if (label == QLatin1String("og"))
        return VgOg;
    if (label == QLatin1String("null"))
        return nullptr;
    if (label == QLatin1String("orphan"))
        return &orphanRecord;
    Ds::Document *doc = m_docs.value(label);
    return doc ? doc->object() : nullptr;
}

// Sets the kernel's environment as the host keeps it in step with VgOm.
QByteArray tst_DocumentScope::environmentOf(const QString &label) const
{
    // Labels without an environment of their own ("og", "null", "orphan") give "start", which is
    // no document's name, so a row can show that the scope left the environment untouched.
    return m_docs.contains(label) ? label.toLatin1() : QByteArray("start");
}

void tst_DocumentScope::switchAndRestore_data()
{
    QTest::addColumn<QString>("sceneName");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("converter");
    QTest::addColumn<QString>("objectOfAlpha"); // "" keeps the document's own record
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("during");
    // startCalls and endCalls are compared separately, because the journal is cleared inside the
    // scope. The conversions column covers start and end together.
    QTest::addColumn<QStringList>("startCalls");
    QTest::addColumn<QStringList>("endCalls");
    QTest::addColumn<QByteArray>("envDuring");
    QTest::addColumn<QByteArray>("envAfter");
    QTest::addColumn<int>("conversions");

    const QString mk = QStringLiteral("diEnvMakeCurrent(%1)");
    const QStringList none;

    // Rows laid out by column group: scene, alpha's object and VgOm, calls, environments.
    // clang-format off
    QTest::newRow("found, previous another document's record")
        << "alpha" << false << false << "" << "beta" << "alpha"
        << QStringList{mk.arg("alpha")} << QStringList{mk.arg("beta")}
        << QByteArray("alpha") << QByteArray("beta") << 0;
    QTest::newRow("found, previous the scene's own record")
        << "alpha" << false << false << "" << "alpha" << "alpha"
        << QStringList{mk.arg("alpha")} << QStringList{mk.arg("alpha")}
        << QByteArray("alpha") << QByteArray("alpha") << 0;
    // VgOg does have an owner here, the document "none", yet no call for it is expected at the
    // end. The environment therefore stays at "alpha" although VgOm is back at VgOg.
    QTest::newRow("found, previous VgOg: environment stays switched")
        << "alpha" << false << false << "" << "og" << "alpha"
        << QStringList{mk.arg("alpha")} << none
        << QByteArray("alpha") << QByteArray("alpha") << 0;
    QTest::newRow("not found, previous a document's record")
        << "gamma" << false << false << "" << "beta" << "og"
        << none << QStringList{mk.arg("beta")}
        << QByteArray("beta") << QByteArray("beta") << 0;
    QTest::newRow("not found, previous VgOg")
        << "gamma" << false << false << "" << "og" << "og"
        << none << none
        << QByteArray("start") << QByteArray("start") << 0;
    // The lookup succeeds, but the record found is the "no document" one, so the start makes no
    // kernel call. The end still names "beta", the owner of the previous record.
    QTest::newRow("found document whose object is VgOg")
        << "alpha" << false << false << "og" << "beta" << "og"
        << none << QStringList{mk.arg("beta")}
        << QByteArray("beta") << QByteArray("beta") << 0;
    // One conversion is for the lookup and one for naming the environment. The end adds none: it
    // passes "beta" as the document has it, not "doc:BETA".
    QTest::newRow("converter registered: its bytes, twice")
        << "alpha" << false << true << "" << "beta" << "doc:ALPHA"
        << QStringList{mk.arg("doc:ALPHA")} << QStringList{mk.arg("beta")}
        << QByteArray("doc:ALPHA") << QByteArray("beta") << 2;
    QTest::newRow("converter registered, not found: one conversion")
        << "gamma" << false << true << "" << "beta" << "og"
        << none << QStringList{mk.arg("beta")}
        << QByteArray("beta") << QByteArray("beta") << 1;
    // Had a conversion been applied, the lookup would have been for "doc:DOC:ALPHA", which is not
    // open, and VgOm would have gone to VgOg.
    QTest::newRow("no converter: local 8-bit name, not the converted one")
        << "doc:ALPHA" << false << false << "" << "beta" << "doc:ALPHA"
        << QStringList{mk.arg("doc:ALPHA")} << QStringList{mk.arg("beta")}
        << QByteArray("doc:ALPHA") << QByteArray("beta") << 0;
    QTest::newRow("previous record null: restored, no kernel call")
        << "alpha" << false << false << "" << "null" << "alpha"
        << QStringList{mk.arg("alpha")} << none
        << QByteArray("alpha") << QByteArray("alpha") << 0;
    QTest::newRow("previous record owned by no document: restored, no kernel call")
        << "alpha" << false << false << "" << "orphan" << "alpha"
        << QStringList{mk.arg("alpha")} << none
        << QByteArray("alpha") << QByteArray("alpha") << 0;
    // A converter is registered, yet 0 conversions are expected: for an active scene not even the
    // lookup takes place.
    QTest::newRow("active scene: left alone")
        << "alpha" << true << true << "" << "beta" << "beta"
        << none << none
        << QByteArray("beta") << QByteArray("beta") << 0;
    // clang-format on
}

void tst_DocumentScope::switchAndRestore()
{
    QFETCH(QString, sceneName);
    QFETCH(bool, active);
    QFETCH(bool, converter);
    QFETCH(QString, objectOfAlpha);
    QFETCH(QString, previous);
    QFETCH(QString, during);
    QFETCH(QStringList, startCalls);
    QFETCH(QStringList, endCalls);
    QFETCH(QByteArray, envDuring);
    QFETCH(QByteArray, envAfter);
    QFETCH(int, conversions);

    Vesk::Scene scene;
    scene.setObjectName(sceneName);
    scene.activate(active);
    if (converter)
        Standin::setStringToBytes(&prefixedUpper);
    // Must come before any record() call for "alpha", which reads the document's object afresh and
    // so returns the replacement from here on.
    if (!objectOfAlpha.isEmpty())
        Standin::setDocumentObject(m_docs.value("alpha"), record(objectOfAlpha));

    diEnvMakeCurrent(environmentOf(previous).constData());
    VgOm = record(previous);
    VsObjDoc *const previousRecord = VgOm;
    Standin::clearJournal();
    converterCalls = 0;

    {
        Vesk::DocumentScope scope(&scene);
        QCOMPARE(VgOm, record(during));
        QCOMPARE(Standin::journal(), startCalls);
        QCOMPARE(Standin::currentEnvironment(), envDuring);
        // Leaves the journal empty for the destructor, so that endCalls holds only what the end of
        // the scope does.
        Standin::clearJournal();
    }

    QCOMPARE(VgOm, previousRecord);
    QCOMPARE(Standin::journal(), endCalls);
    QCOMPARE(Standin::currentEnvironment(), envAfter);
    QCOMPARE(converterCalls, conversions);
}

// The same scene is used for three scopes while first the converter and then the name changes. A
// scope that remembered an earlier result would find the wrong document in the second or third
// block.
void tst_DocumentScope::nameWorkedOutAtEachUse()
{
    Vesk::Scene scene;
    scene.setObjectName("alpha");
    VgOm = record("beta");

    Standin::setStringToBytes(&prefixedUpper);
    {
        Vesk::DocumentScope scope(&scene);
        QCOMPARE(VgOm, record("doc:ALPHA"));
    }
    Standin::setStringToBytes(nullptr);
    {
        Vesk::DocumentScope scope(&scene);
        QCOMPARE(VgOm, record("alpha"));
    }
    scene.setObjectName("beta");
    {
        Vesk::DocumentScope scope(&scene);
        QCOMPARE(VgOm, record("beta"));
    }

    // Read in pairs, one per scope: the start's document, then "beta" for the previous record. In
    // the last pair both are "beta", as the scene itself has that name by then.
    QCOMPARE(Standin::journal(),
        (QStringList { "diEnvMakeCurrent(doc:ALPHA)", "diEnvMakeCurrent(beta)", "diEnvMakeCurrent(alpha)",
            "diEnvMakeCurrent(beta)", "diEnvMakeCurrent(beta)", "diEnvMakeCurrent(beta)" }));
}

// Neither UTF-8 nor Latin-1 gives these bytes for the name.
void tst_DocumentScope::nameInTheLocaleEncoding()
{
    QTextCodec *const localeCodec = QTextCodec::codecForLocale();
    QTextCodec *const cyrillic = QTextCodec::codecForName("ISO-8859-5");
    QVERIFY(cyrillic);
    // Restores the codec from a destructor because a failing QCOMPARE or QVERIFY returns from the
    // function at once. Being declared before the scope, it is destroyed after it, so the scope
    // also ends under the Cyrillic codec.
    struct CodecBack
    {
        QTextCodec *codec;
        ~CodecBack() { QTextCodec::setCodecForLocale(codec); }
    } codecBack { localeCodec };
    QTextCodec::setCodecForLocale(cyrillic);

    // In ISO-8859-5 these letters lie 0x360 below their Unicode values: U+0416 becomes B6, U+0443
    // becomes E3 and U+043A becomes DA. UTF-8 would need six bytes, and Latin-1 has none of the
    // three letters.
    const QByteArray bytes("\xB6\xE3\xDA");
    Ds::Document *doc = Standin::openDocument(bytes);
    Vesk::Scene scene;
    scene.setObjectName(QStringLiteral("\u0416\u0443\u043A"));
    VgOm = record("beta");

    Vesk::DocumentScope scope(&scene);
    QCOMPARE(VgOm, doc->object());
    QCOMPARE(Standin::currentEnvironment(), bytes);
}

void tst_DocumentScope::restoresWhileExceptionPasses_data()
{
    QTest::addColumn<QByteArray>("failingEntry"); // a kernel entry, or "" for none
    QTest::addColumn<int>("converterFailsAt"); // 0: no converter
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("kernel throws inside the scope")
        << QByteArray("diWinResize") << 0
        << QStringList { "diEnvMakeCurrent(alpha)", "diWinResize(0,0,320,200)", "diEnvMakeCurrent(beta)" };
    // The start has switched VgOm when the kernel refuses the environment: it is put back.
    QTest::newRow("kernel throws at the start's switch") << QByteArray(
        "diEnvMakeCurrent") << 0 << QStringList { "diEnvMakeCurrent(alpha)", "diEnvMakeCurrent(beta)" };
    // The end undoes only what the start had switched: here nothing at all.
    QTest::newRow("converter throws at the lookup") << QByteArray() << 1 << QStringList();
    // Here VgOm alone; the environment was never switched away from the previous one.
    QTest::newRow("converter throws naming the environment") << QByteArray() << 2 << QStringList();
}

void tst_DocumentScope::restoresWhileExceptionPasses()
{
    QFETCH(QByteArray, failingEntry);
    QFETCH(int, converterFailsAt);
    QFETCH(QStringList, calls);

    Vesk::Scene scene;
    scene.setObjectName("alpha");
    diEnvMakeCurrent("beta");
    VgOm = record("beta");
    Standin::clearJournal();

    if (converterFailsAt) {
        throwingConversion = converterFailsAt;
        Standin::setStringToBytes(&failingPrefixedUpper);
    }
    // Armed after the set-up's own diEnvMakeCurrent("beta"), which would otherwise use up the
    // fault.
    if (!failingEntry.isEmpty())
        Standin::failNext(failingEntry.constData());
    bool thrown = false;
    try {
        // When the fault strikes here, construction is not complete and diWinResize is never
        // reached. Putting VgOm back must then happen while the constructor itself unwinds.
        Vesk::DocumentScope scope(&scene);
        diWinResize(0, 0, 320, 200);
    } catch (const Standin::Fault &) {
        thrown = true;
    }

    QVERIFY(thrown);
    QCOMPARE(VgOm, record("beta"));
    QCOMPARE(Standin::currentEnvironment(), QByteArray("beta"));
    QCOMPARE(Standin::journal(), calls);
}

void tst_DocumentScope::nested_data()
{
    QTest::addColumn<QString>("outerName");
    QTest::addColumn<QString>("innerName");
    QTest::addColumn<QString>("innerDuring");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("two documents") << "alpha"
                                   << "beta"
                                   << "beta"
                                   << QStringList { "diEnvMakeCurrent(alpha)", "diEnvMakeCurrent(beta)",
                                          "diEnvMakeCurrent(alpha)", "diEnvMakeCurrent(doc:ALPHA)" };
    // The inner start switches to "alpha" although it is already current, and the inner end does
    // so again, which makes three calls for "alpha" before the outer end.
    QTest::newRow("same document twice")
        << "alpha"
        << "alpha"
        << "alpha"
        << QStringList { "diEnvMakeCurrent(alpha)", "diEnvMakeCurrent(alpha)", "diEnvMakeCurrent(alpha)",
               "diEnvMakeCurrent(doc:ALPHA)" };
    // The inner start only moves VgOm to VgOg and makes no call, so the second "alpha" comes from
    // the inner end.
    QTest::newRow("inner document missing") << "alpha"
                                            << "gamma"
                                            << "og"
                                            << QStringList { "diEnvMakeCurrent(alpha)",
                                                   "diEnvMakeCurrent(alpha)", "diEnvMakeCurrent(doc:ALPHA)" };
}

void tst_DocumentScope::nested()
{
    QFETCH(QString, outerName);
    QFETCH(QString, innerName);
    QFETCH(QString, innerDuring);
    QFETCH(QStringList, calls);

    Vesk::Scene outer;
    outer.setObjectName(outerName);
    Vesk::Scene inner;
    inner.setObjectName(innerName);
    // The starting document is neither outer nor inner in any row, so the outer end's restoration
    // cannot be mistaken for a state left by one of the scopes.
    diEnvMakeCurrent("doc:ALPHA");
    VgOm = record("doc:ALPHA");
    Standin::clearJournal();

    {
        Vesk::DocumentScope outerScope(&outer);
        QCOMPARE(VgOm, record(outerName));
        {
            Vesk::DocumentScope innerScope(&inner);
            QCOMPARE(VgOm, record(innerDuring));
        }
        QCOMPARE(VgOm, record(outerName));
        QCOMPARE(Standin::currentEnvironment(), outerName.toLatin1());
    }

    QCOMPARE(VgOm, record("doc:ALPHA"));
    QCOMPARE(Standin::currentEnvironment(), QByteArray("doc:ALPHA"));
    QCOMPARE(Standin::journal(), calls);
}

void tst_DocumentScope::endFollowsTheStart_data()
{
    QTest::addColumn<bool>("activeAtStart");
    QTest::addColumn<QStringList>("switches");

    QTest::newRow("activated inside: still restored")
        << false << QStringList { "diEnvMakeCurrent(alpha)", "diEnvMakeCurrent(beta)" };
    QTest::newRow("deactivated inside: still left alone") << true << QStringList();
}

// The scene's flag may change inside the scope; what the start did decides the end.
void tst_DocumentScope::endFollowsTheStart()
{
    QFETCH(bool, activeAtStart);
    QFETCH(QStringList, switches);

    Vesk::Scene scene;
    scene.setObjectName("alpha");
    scene.activate(activeAtStart);
    diEnvMakeCurrent("beta");
    VgOm = record("beta");
    Standin::clearJournal();

    {
        Vesk::DocumentScope scope(&scene);
        scene.activate(!activeAtStart);
    }

    QCOMPARE(VgOm, record("beta"));
    QCOMPARE(Standin::currentEnvironment(), QByteArray("beta"));
    // Only environment switches are compared, so other entries in the journal, whether from
    // activate() or elsewhere, do not affect the result.
    QCOMPARE(Standin::journal().filter("diEnvMakeCurrent"), switches);
}

QTEST_MAIN(tst_DocumentScope)
#include "tst_documentscope.moc"
