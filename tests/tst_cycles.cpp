// Many rounds of building and releasing: whatever a round holds must be gone after it, in
// GL, in the kernel and in the stand-in's counters. Leaks of memory are LeakSanitizer's.

#include "glprobe.h"

#include "KoDi/Kernel.h"
#include "Standin.h"
#include "Vesk/Device.h"
#include "Vesk/Scene.h"
#include "Vesk/System.h"
#include "Vesk/World.h"

#include <QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsView>

#include <memory>

class tst_Cycles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void groundBufferRounds();
    void deviceAndSceneRounds();
};

void tst_Cycles::init()
{
    Standin::reset();
    Standin::setJournalEnabled(false);
}

void tst_Cycles::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    QCOMPARE(Standin::liveContexts(), 0);
}

void tst_Cycles::groundBufferRounds()
{
    Vesk::Device device(QGLFormat(), nullptr, nullptr);
    QVERIFY(QOpenGLContext::currentContext());
    QVERIFY(QGLFramebufferObject::hasOpenGLFramebufferObjects());
    const GlProbe::Names before = GlProbe::live();
    Vesk::System *system = Vesk::System::instance();

    GlProbe::Names used;
    int withTextures = 0;
    for (int round = 0; round < 1000; ++round) {
        // Levels 0..3: the textures come and go as the level crosses 2 between calls.
        VgAntiAliasLevel = round % 4;
        QCOMPARE(system->init(), 0);
        GlProbe::collect(system, used);
        VgAntiAliasLevel = (round / 4) % 4;
        system->resizeGroundBuffer(1 + (round * 37) % 1031, 1 + (round * 53) % 769);
        GlProbe::collect(system, used);
        if (system->backgroundColorTexture())
            ++withTextures;
        if (round % 97 == 0) {
            // A second resize on the same buffers, as a host does on a window resize.
            system->resizeGroundBuffer(64, 48);
            GlProbe::collect(system, used);
        }
        QCOMPARE(Standin::liveFramebufferObjects(), 2);
        QCOMPARE(system->exit(), 0);
        QCOMPARE(Standin::liveFramebufferObjects(), 0);
    }
    // Both halves of the level table were walked.
    QCOMPARE(withTextures, 504);

    QVERIFY(used.textures.size() >= 4);
    QVERIFY(used.framebuffers.size() >= 2);
    const GlProbe::Names alive = GlProbe::stillAlive(used);
    QCOMPARE(alive.textures, QSet<GLuint>());
    QCOMPARE(alive.framebuffers, QSet<GLuint>());
    const GlProbe::Names after = GlProbe::live();
    QCOMPARE(after.textures, before.textures);
    QCOMPARE(after.framebuffers, before.framebuffers);

    QCOMPARE(Standin::bufferRegionsCreated(), 2000);
    QCOMPARE(Standin::bufferRegionsDeleted(), 2000);
    QCOMPARE(Standin::liveBufferRegions(), 0);
    QCOMPARE(system->background(), nullptr);
    QCOMPARE(system->backgroundColorTexture(), 0u);
    QCOMPARE(system->colorBufferHandle(), 0u);
}

void tst_Cycles::deviceAndSceneRounds()
{
    Vesk::System *system = Vesk::System::instance();
    for (int round = 0; round < 200; ++round) {
        auto first = std::make_unique<Vesk::Device>(QGLFormat(), nullptr, nullptr);
        auto second = std::make_unique<Vesk::Device>(QGLFormat(), nullptr, first.get());
        QCOMPARE(Standin::liveContexts(), 2);
        QCOMPARE(Standin::sharePartner(second->getDiContext()), first->getDiContext());

        // The host's order: buffers with a context current, scenes and views, then the
        // reverse, exit() first.
        second->makeContextCurrent();
        system->init();
        GlProbe::Names used;
        GlProbe::collect(system, used);

        auto scene = std::make_unique<Vesk::Scene>();
        scene->setObjectName(QStringLiteral("doc%1").arg(round % 3));
        scene->setSceneRect(0, 0, 100 + round, 80 + round);
        scene->activate(round % 2 == 0);
        auto view = std::make_unique<QGraphicsView>(scene.get());
        // The view takes the Device as its viewport and owns it from here on.
        auto *viewport = new Vesk::Device(QGLFormat(), nullptr, second.get());
        view->setViewport(viewport);
        QCOMPARE(Standin::liveContexts(), 3);
        QCOMPARE(Standin::sharePartner(viewport->getDiContext()), second->getDiContext());

        second->makeContextCurrent();
        system->exit();
        const GlProbe::Names alive = GlProbe::stillAlive(used);
        QCOMPARE(alive.textures, QSet<GLuint>());
        QCOMPARE(alive.framebuffers, QSet<GLuint>());

        view.reset();
        scene.reset();
        QCOMPARE(Standin::liveContexts(), 2);
        // Both orders: a share partner may go before the Device that shares with it.
        if (round % 2) {
            first.reset();
            second.reset();
        } else {
            second.reset();
            first.reset();
        }
        QCOMPARE(Standin::liveContexts(), 0);
    }
    QCOMPARE(Standin::bufferRegionsCreated(), Standin::bufferRegionsDeleted());
    QCOMPARE(Standin::liveBufferRegions(), 0);
    QCOMPARE(Standin::liveFramebufferObjects(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(tst_Cycles)
#include "tst_cycles.moc"
