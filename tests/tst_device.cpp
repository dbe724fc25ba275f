/*
 * Checks how a Vesk::Device pairs the GL context it has as a QGLWidget with the KoDi::Context it
 * holds, from construction through painting to deletion. The Standin hooks look at the world at
 * the very moment a kernel context is created, made current or destroyed, while its journal gives
 * the order of kernel calls afterwards. Most tests therefore build their devices, clear the
 * journal or install a hook, act once, remove the hook and then compare. The hooks capture locals
 * by reference, so they have to be gone before those locals are. The last tests go through real
 * painters and a QGraphicsView, where Qt drives the widget by itself.
 */
#include "Vesk/Device.h"

#include "KoDi/Context.h"
#include "Standin.h"

#include <QtOpenGL/QGLContext>
#include <QtOpenGL/QGLWidget>
#include <QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsScene>
#include <QtWidgets/QGraphicsView>

#include <memory>
#include <vector>

namespace {

// Opens the protected members a test needs; the widget stays a Device in every other way.
class OpenDevice : public Vesk::Device
{
public:
    using QGLWidget::autoBufferSwap;
    using Vesk::Device::Device;
    using Vesk::Device::event;
};

// Counts the widget-level context calls, which QGLWidget forwards to its QGLContext.
class RecordingContext : public QGLContext
{
public:
    // The log may be null, which records nothing; the calls still go on to QGLContext.
    RecordingContext(const QGLFormat &format, QPaintDevice *device, QStringList *log)
        : QGLContext(format, device)
        , m_log(log)
    {
    }
    void makeCurrent() override
    {
        // Logged before the call is forwarded, so the entry stands ahead of whatever the switch of
        // context sets off.
        if (m_log)
            m_log->append(QStringLiteral("makeCurrent"));
        QGLContext::makeCurrent();
    }
    void doneCurrent() override
    {
        if (m_log)
            m_log->append(QStringLiteral("doneCurrent"));
        QGLContext::doneCurrent();
    }
    // Not owned. It is public so that a test can finish its setup unlogged and set the log just
    // before the step it measures.
    QStringList *m_log;
};

enum class Share { None, PlainGlWidget, Device };

} // namespace

// Needed by addColumn<Share> and QFETCH, which carry values through QVariant. The macro
// specialises a Qt template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Share)

class tst_Device : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init() and cleanup() around every data row, not once per test function, so each
    // row starts from a fresh reset.
    void init();
    void cleanup();

    void constructionPairsContexts_data();
    void constructionPairsContexts();
    void makeContextCurrentOrder();
    void updateRequest_data();
    void updateRequest();
    void otherEvents_data();
    void otherEvents();
    void presentAndUpdateSwitches_data();
    void presentAndUpdateSwitches();
    void destructorOrder_data();
    void destructorOrder();
    void sharingDevicesDestroyedInEitherOrder_data();
    void sharingDevicesDestroyedInEitherOrder();
    void shareGroupOutlivesAnyContext_data();
    void shareGroupOutlivesAnyContext();
    void throwingKernelContextLeavesNothing();
    void secondPainterKeepsPicture();
    void graphicsViewViewport();
};

void tst_Device::init()
{
    Standin::reset();
}

// Runs after the test function has returned and its locals are gone. A widget or kernel context
// counted here has outlived its test, for instance because a failed check returned before a
// delete.
void tst_Device::cleanup()
{
    Standin::reset();
    QCOMPARE(QApplication::topLevelWidgets().size(), 0);
    QCOMPARE(Standin::liveContexts(), 0);
}

void tst_Device::constructionPairsContexts_data()
{
    QTest::addColumn<Share>("share");
    QTest::addColumn<bool>("partnerIsShareDevice");

    QTest::newRow("no share widget") << Share::None << false;
    QTest::newRow("plain QGLWidget") << Share::PlainGlWidget << false;
    QTest::newRow("another Device") << Share::Device << true;
}

void tst_Device::constructionPairsContexts()
{
    QFETCH(Share, share);
    QFETCH(bool, partnerIsShareDevice);

    // Declared before the device, hence destroyed after it: the sharing device goes first.
    std::unique_ptr<QGLWidget> shareWidget;
    if (share == Share::PlainGlWidget)
        shareWidget.reset(new QGLWidget);
    else if (share == Share::Device)
        shareWidget.reset(new Vesk::Device);
    // The cast is valid only for Share::Device, so the enum is tested and not the pointer. A plain
    // QGLWidget has no kernel context to offer, and null is then the expected partner.
    KoDi::Context *shareKernel
        = share == Share::Device ? static_cast<Vesk::Device *>(shareWidget.get())->getDiContext() : nullptr;

    // What was current at the moment the kernel context came into being.
    const QGLContext *glAtCreation = nullptr;
    int created = 0;
    // Installed after the share widget exists, so that widget's own kernel context is not counted.
    Standin::setContextCreatedHook([&](const KoDi::Context *) {
        ++created;
        glAtCreation = QGLContext::currentContext();
    });
    // Drops the entries of a share Device, as the journal is compared whole below.
    Standin::clearJournal();

    Vesk::Device device(QGLFormat::defaultFormat(), nullptr, shareWidget.get());
    Standin::setContextCreatedHook(nullptr);

    KoDi::Context *kernel = device.getDiContext();
    QVERIFY(kernel);
    QCOMPARE(created, 1);
    // The GL context must already be current when the kernel context is created, not merely by the
    // end of the constructor.
    QCOMPARE(glAtCreation, device.context());
    QCOMPARE(QGLContext::currentContext(), device.context());
    QCOMPARE(Standin::currentContext(), kernel);
    QCOMPARE(Standin::sharePartner(kernel), partnerIsShareDevice ? shareKernel : nullptr);
    if (shareWidget) // the GL contexts share in both cases, the kernel ones only with a Device
        QVERIFY(QGLContext::areSharing(device.context(), shareWidget->context()));

    const QString name = Standin::contextName(kernel);
    const QString partner = partnerIsShareDevice ? Standin::contextName(shareKernel) : QStringLiteral("null");
    // Exactly two entries in this order: creation, then one makeCurrent. Without a share widget
    // the first ends in "share=null"; with a Device it names that Device's context.
    QCOMPARE(Standin::journal(),
        QStringList({ QStringLiteral("KoDi::Context(%1,share=%2)").arg(name, partner),
            QStringLiteral("KoDi::Context::makeCurrent(%1)").arg(name) }));
    // Asking again gives the same context, not a new one.
    QCOMPARE(device.getDiContext(), kernel);
}

void tst_Device::makeContextCurrentOrder()
{
    // The device built last is the current one, so making the first current has to switch both the
    // GL and the kernel context.
    Vesk::Device first;
    Vesk::Device second;
    QCOMPARE(QGLContext::currentContext(), second.context());
    QCOMPARE(Standin::currentContext(), second.getDiContext());

    const QGLContext *glWhenKernelMadeCurrent = nullptr;
    // Both contexts end up right whichever is switched first; this hook is what pins the order, GL
    // before kernel.
    Standin::setContextMadeCurrentHook(
        [&](const KoDi::Context *) { glWhenKernelMadeCurrent = QGLContext::currentContext(); });
    Standin::clearJournal();

    first.makeContextCurrent();
    Standin::setContextMadeCurrentHook(nullptr);

    QCOMPARE(glWhenKernelMadeCurrent, first.context());
    QCOMPARE(QGLContext::currentContext(), first.context());
    QCOMPARE(Standin::currentContext(), first.getDiContext());
    QCOMPARE(Standin::journal(),
        QStringList(QStringLiteral("KoDi::Context::makeCurrent(%1)")
                        .arg(Standin::contextName(first.getDiContext()))));
}

void tst_Device::updateRequest_data()
{
    // visibleInBase is what the base handler should see in WA_WState_Visible. It is true in just
    // one row: with a painter active the flag is hidden from the base, and a hidden widget has
    // none to show.
    QTest::addColumn<bool>("painterActive");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("visibleInBase");

    QTest::newRow("painter, shown") << true << true << false;
    QTest::newRow("painter, hidden") << true << false << false;
    QTest::newRow("no painter, shown") << false << true << true;
    QTest::newRow("no painter, hidden") << false << false << false;
}

void tst_Device::updateRequest()
{
    QFETCH(bool, painterActive);
    QFETCH(bool, shown);
    QFETCH(bool, visibleInBase);

    OpenDevice device;
    device.resize(64, 48);
    device.setPresentEnabled(false); // the painter is not to swap into a window never exposed
    if (shown) {
        device.show();
        QVERIFY(QTest::qWaitForWindowExposed(&device));
    }
    const bool visibleBefore = device.testAttribute(Qt::WA_WState_Visible);
    QCOMPARE(visibleBefore, shown);

    QEvent request(QEvent::UpdateRequest);
    int baseCalls = 0;
    // Starts as the opposite of the expected value, so a hook that never runs cannot pass the
    // comparison below.
    bool visibleSeen = !visibleInBase;
    // The event is told apart by address, so other events that reach the base meanwhile are not
    // counted. A failing QCOMPARE in here leaves only the lambda, but the test is still marked as
    // failed.
    Standin::setBaseEventHook([&](KoGe::PaintbufferObject *target, QEvent *e) {
        if (e != &request)
            return;
        QCOMPARE(target, static_cast<KoGe::PaintbufferObject *>(&device));
        ++baseCalls;
        visibleSeen = target->testAttribute(Qt::WA_WState_Visible);
    });

    // The base answers false, so the result tells the Device's own answer from the base's.
    Standin::setBaseEventDeclined(QEvent::UpdateRequest);

    QPainter painter;
    if (painterActive) {
        QVERIFY(painter.begin(&device));
        QVERIFY(device.paintingActive());
    }
    // With a painter active the Device answers true although the base declined; without one the
    // base's false comes through.
    QCOMPARE(device.event(&request), painterActive);
    if (painterActive)
        painter.end();
    Standin::setBaseEventHook(nullptr);
    Standin::setBaseEventDeclined(QEvent::None);

    QCOMPARE(baseCalls, 1);
    QCOMPARE(visibleSeen, visibleInBase);
    // Hiding the flag lasts only as long as the base call. Were it not put back, Qt would go on
    // treating a shown widget as hidden.
    QCOMPARE(device.testAttribute(Qt::WA_WState_Visible), visibleBefore);
}

void tst_Device::otherEvents_data()
{
    QTest::addColumn<bool>("painterActive");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("result");

    // No widget handles a quit event, so the base answers false; a Device must pass that on.
    QTest::newRow("unhandled, painter") << true << int(QEvent::Quit) << false;
    QTest::newRow("unhandled, no painter") << false << int(QEvent::Quit) << false;
    // Paired with the unhandled rows so that both answers of the base are seen to pass through
    // unchanged.
    QTest::newRow("handled, painter") << true << int(QEvent::StyleChange) << true;
}

void tst_Device::otherEvents()
{
    QFETCH(bool, painterActive);
    QFETCH(int, type);
    QFETCH(bool, result);

    OpenDevice device;
    device.resize(64, 48);
    device.show();
    QVERIFY(QTest::qWaitForWindowExposed(&device));

    QEvent event(static_cast<QEvent::Type>(type));
    int baseCalls = 0;
    // Starts false because the flag is expected to be set, so again a hook that never runs fails.
    bool visibleSeen = false;
    Standin::setBaseEventHook([&](KoGe::PaintbufferObject *target, QEvent *e) {
        if (e != &event)
            return;
        ++baseCalls;
        visibleSeen = target->testAttribute(Qt::WA_WState_Visible);
    });

    QPainter painter;
    if (painterActive)
        QVERIFY(painter.begin(&device));
    QCOMPARE(device.event(&event), result);
    if (painterActive)
        painter.end();
    Standin::setBaseEventHook(nullptr);

    QCOMPARE(baseCalls, 1);
    // Even with a painter active the base sees the widget as visible: masking the flag belongs to
    // UpdateRequest alone.
    QVERIFY(visibleSeen);
    QVERIFY(device.testAttribute(Qt::WA_WState_Visible));
}

void tst_Device::presentAndUpdateSwitches_data()
{
    // Steps: P = setPresentEnabled, U = Device::setUpdatesEnabled, W = the same call through
    // a QWidget pointer; then 0 or 1.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("autoSwap");
    QTest::addColumn<bool>("updates");

    QTest::newRow("as built") << QStringList() << true << true;
    QTest::newRow("present off") << QStringList { "P0" } << false << true;
    QTest::newRow("present off, on") << QStringList { "P0", "P1" } << true << true;
    QTest::newRow("updates off") << QStringList { "U0" } << false << false;
    // The Device's own setUpdatesEnabled sets the swap as well, so U1 undoes an earlier P0. The
    // reverse does not hold: in the next row P1 brings the swap back and leaves updates off.
    QTest::newRow("updates on after present off") << QStringList { "P0", "U1" } << true << true;
    QTest::newRow("present on after updates off") << QStringList { "U0", "P1" } << true << false;
    // QWidget::setUpdatesEnabled is not virtual, so a call through a QWidget pointer reaches the
    // base version and leaves the swap as it was.
    QTest::newRow("widget updates off") << QStringList { "W0" } << true << false;
    QTest::newRow("widget updates on after updates off") << QStringList { "U0", "W1" } << false << true;
    QTest::newRow("widget updates on after present off") << QStringList { "P0", "W1" } << false << true;
}

void tst_Device::presentAndUpdateSwitches()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, autoSwap);
    QFETCH(bool, updates);

    OpenDevice device;
    // Same object, but the static type decides which setUpdatesEnabled the W steps call.
    QWidget *widget = &device;
    for (const QString &step : steps) {
        const bool on = step.at(1) == QLatin1Char('1');
        switch (step.at(0).toLatin1()) {
        case 'P':
            device.setPresentEnabled(on);
            break;
        case 'U':
            device.setUpdatesEnabled(on);
            break;
        case 'W':
            widget->setUpdatesEnabled(on);
            break;
        default:
            QFAIL("unknown step");
        }
    }
    QCOMPARE(device.autoBufferSwap(), autoSwap);
    QCOMPARE(device.updatesEnabled(), updates);
}

void tst_Device::destructorOrder_data()
{
    // The three states differ only in whether a makeCurrent is needed first. In all of them the
    // kernel context dies while its own GL context is current, and doneCurrent comes last.
    QTest::addColumn<QString>("currentBefore"); // "own", "other" or "none"
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("own context current")
        << "own" << QStringList { "~kernel (own GL current)", "doneCurrent" };
    QTest::newRow("other context current")
        << "other" << QStringList { "makeCurrent", "~kernel (own GL current)", "doneCurrent" };
    QTest::newRow("nothing current") << "none"
                                     << QStringList { "makeCurrent", "~kernel (own GL current)",
                                            "doneCurrent" };
}

void tst_Device::destructorOrder()
{
    QFETCH(QString, currentBefore);
    QFETCH(QStringList, calls);

    QStringList log;
    auto *device = new Vesk::Device;
    // Made with a null log, so the context switches of the setup below leave no entries.
    auto *recording = new RecordingContext(device->format(), device, nullptr);
    // From here the widget owns the recording context and deletes it with itself, so the test must
    // not.
    device->setContext(recording); // shares with, then replaces, the widget's first context
    QVERIFY(device->isValid());
    device->makeCurrent();
    const KoDi::Context *kernel = device->getDiContext();

    // Building this device makes its context current. Each branch below therefore sets its state
    // explicitly, and the last one gets to "nothing current" by releasing this context.
    Vesk::Device other;
    if (currentBefore == QLatin1String("own"))
        device->makeCurrent();
    else if (currentBefore == QLatin1String("other"))
        other.makeCurrent();
    else
        other.doneCurrent();

    // The kernel pointer serves for identity only. Reading the current GL context inside the hook
    // shows what was current at the moment of destruction, which can't be told after the delete.
    Standin::setContextDestroyedHook([&](const KoDi::Context *dying) {
        if (dying != kernel)
            return;
        log.append(QGLContext::currentContext() == recording ? QStringLiteral("~kernel (own GL current)")
                                                             : QStringLiteral("~kernel (wrong GL current)"));
    });
    // Logging starts here, so the list holds just what the delete causes.
    recording->m_log = &log;
    const int liveBefore = Standin::liveContexts();

    delete device;
    Standin::setContextDestroyedHook(nullptr);

    QCOMPARE(log, calls);
    QCOMPARE(Standin::liveContexts(), liveBefore - 1);
    // Holds for "other" too: the destructor does not bring back the context that was current
    // before it.
    QCOMPARE(QGLContext::currentContext(), static_cast<const QGLContext *>(nullptr));
}

void tst_Device::sharingDevicesDestroyedInEitherOrder_data()
{
    QTest::addColumn<bool>("firstCreatedFirst");

    QTest::newRow("first created first") << true;
    QTest::newRow("last created first") << false;
}

void tst_Device::sharingDevicesDestroyedInEitherOrder()
{
    QFETCH(bool, firstCreatedFirst);

    auto *first = new Vesk::Device;
    auto *second = new Vesk::Device(QGLFormat::defaultFormat(), nullptr, first);
    QCOMPARE(Standin::sharePartner(second->getDiContext()), first->getDiContext());

    // Taken while both devices live, because neither can be asked for its contexts once deleted.
    const QHash<const KoDi::Context *, const QGLContext *> ownGl
        = { { first->getDiContext(), first->context() }, { second->getDiContext(), second->context() } };
    // Names are gathered and compared at the end, so a failure shows which context died under the
    // wrong GL context.
    QStringList wrong;
    int deleted = 0;
    Standin::setContextDestroyedHook([&](const KoDi::Context *dying) {
        ++deleted;
        if (QGLContext::currentContext() != ownGl.value(dying))
            wrong.append(Standin::contextName(dying));
    });

    // The survivor's partner is read through, as the viewer prints it: never a dead context.
    Vesk::Device *survivor = firstCreatedFirst ? second : first;
    delete (firstCreatedFirst ? first : second);
    // Null for both rows, for different reasons: the first device never had a partner, while the
    // second has lost the one it had.
    QCOMPARE(Standin::contextName(Standin::sharePartner(survivor->getDiContext())), QStringLiteral("null"));
    delete survivor;
    Standin::setContextDestroyedHook(nullptr);

    QCOMPARE(deleted, 2);
    QCOMPARE(wrong, QStringList());
}

void tst_Device::shareGroupOutlivesAnyContext_data()
{
    // Three kernel contexts a, b, c; each one's partner by letter, "-" for none.
    QTest::addColumn<QString>("partners");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<QString>("partnersAfter"); // "x" for the deleted one

    // Traced: b and c both share with a. When a goes, b is left without a partner and c is moved
    // to b, giving "x-b".
    QTest::newRow("root of a star: the oldest sharer is the root") << "-aa" << 0 << "x-b";
    QTest::newRow("middle of a chain: its sharer takes its partner") << "-ab" << 1 << "-xa";
    QTest::newRow("root of a chain") << "-ab" << 0 << "x-b";
    QTest::newRow("a sharer: the others unchanged") << "-aa" << 1 << "-xa";
    QTest::newRow("an unshared context") << "-a-" << 2 << "-ax";
}

void tst_Device::shareGroupOutlivesAnyContext()
{
    QFETCH(QString, partners);
    QFETCH(int, deleted);
    QFETCH(QString, partnersAfter);

    std::vector<std::unique_ptr<KoDi::Context>> contexts;
    for (const QChar partner : partners) {
        // A letter is an index counted from 'a', so "-ab" builds c with contexts[1]. Letters may
        // only point backwards; at() throws for a partner not built yet.
        KoDi::Context *share
            = partner == QLatin1Char('-') ? nullptr : contexts.at(partner.unicode() - 'a').get();
        contexts.emplace_back(new KoDi::Context(share));
    }
    // Destroys the context but keeps its slot, so the remaining indices still match their letters.
    contexts.at(deleted).reset();

    QString got;
    for (const auto &context : contexts) {
        if (!context) {
            got += QLatin1Char('x');
            continue;
        }
        const KoDi::Context *partner = Standin::sharePartner(context.get());
        // The partner is looked up by address. An index of 3 means it is none of the live
        // contexts, as with a pointer left over from the deleted one, and shows as "?". An emptied
        // slot holds null and can't match.
        int index = 0;
        while (partner && index < 3 && contexts.at(index).get() != partner)
            ++index;
        got += !partner ? QLatin1Char('-') : index < 3 ? QLatin1Char('a' + index) : QLatin1Char('?');
    }
    QCOMPARE(got, partnersAfter);
}

void tst_Device::throwingKernelContextLeavesNothing()
{
    // allWidgets() also counts widgets that were never shown, so a half-built Device left behind
    // would raise the number.
    const int widgetsBefore = QApplication::allWidgets().size();
    Standin::failNext("KoDi::Context");

    // The constructor throws, so there is no pointer to delete: C++ unwinds the finished bases and
    // members and frees the memory. An exception of another type fails the test.
    QVERIFY_EXCEPTION_THROWN(new Vesk::Device, Standin::Fault);

    QCOMPARE(QApplication::allWidgets().size(), widgetsBefore);
    QCOMPARE(Standin::liveContexts(), 0);

    // The next one is whole again.
    Vesk::Device device;
    QVERIFY(device.getDiContext());
    QCOMPARE(Standin::currentContext(), device.getDiContext());
}

// A QGLWidget clears its picture whenever a painter begins on it; the kernel draws across
// several painters on a Device, so the picture must stay.
void tst_Device::secondPainterKeepsPicture()
{
    Vesk::Device device;
    device.resize(64, 48);
    device.setPresentEnabled(false); // the back buffer is read, not swapped away
    device.show();
    QVERIFY(QTest::qWaitForWindowExposed(&device));

    QPainter painter;
    QVERIFY(painter.begin(&device));
    painter.fillRect(QRect(0, 0, 64, 48), Qt::red);
    painter.end();
    // Shows that the red did arrive, so a failure of the same check below can only come from the
    // second painter.
    QCOMPARE(device.grabFrameBuffer().pixel(32, 24), qRgb(255, 0, 0));

    // Begins and ends without drawing, so red at the centre must be left from the first painter.
    QVERIFY(painter.begin(&device));
    painter.end();
    QCOMPARE(device.grabFrameBuffer().pixel(32, 24), qRgb(255, 0, 0));
}

void tst_Device::graphicsViewViewport()
{
    QGraphicsScene scene(0, 0, 200, 150);
    scene.addRect(10, 10, 50, 40, QPen(Qt::red), QBrush(Qt::blue));
    // The view does not own the scene, which sits on the stack and outlives it. It does own its
    // viewport, so deleting the view deletes the Device.
    auto *view = new QGraphicsView(&scene);
    auto *device = new Vesk::Device;
    const KoDi::Context *kernel = device->getDiContext();
    view->setViewport(device);
    const QGLContext *deviceGl = device->context();
    view->resize(240, 180);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));

    // Qt paints the scene through the Device without disturbing its kernel context.
    device->makeContextCurrent();
    // repaint() paints before it returns, where update() would only post a request and the checks
    // below would run too early.
    device->repaint();
    QCOMPARE(device->getDiContext(), kernel);
    QCOMPARE(Standin::currentContext(), kernel);
    QCOMPARE(Standin::liveContexts(), 1);

    bool ownGlCurrent = false;
    Standin::setContextDestroyedHook([&](const KoDi::Context *dying) {
        // Just one kernel context is alive by now, so the hook fires for this one alone and no
        // later call overwrites the result.
        ownGlCurrent = dying == kernel && QGLContext::currentContext() == deviceGl;
    });
    // The Device is destroyed here through its parent, not directly, and must still have its own
    // GL context current when its kernel context goes.
    delete view;
    Standin::setContextDestroyedHook(nullptr);
    QVERIFY(ownGlCurrent);
    QCOMPARE(Standin::liveContexts(), 0);
}

// The test class is declared in a source file and not a header, so its moc output has to be
// included after it.
QTEST_MAIN(tst_Device)
#include "tst_device.moc"
