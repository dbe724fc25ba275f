// Drives Tessary as a host does: a Device in a view, the ground buffers, an active Scene, a
// repaint inside the paint bracket, a mouse press through the view, and the stop. Every kernel
// call must reach the external host, which records it; the press must reach the handler.
#include <ExternalHost.h>
#include <Vesk/Device.h>
#include <Vesk/Scene.h>
#include <Vesk/System.h>
#include <Vesk/World.h>
#include <VsUiEvent.h>

#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsView>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

int failures = 0;
std::vector<_VsUiEvent> records;

void onKernelEvent(_VsUiEvent *record)
{
    records.push_back(*record);
}

void print(const char *what, const Calls &calls)
{
    std::fprintf(stderr, "  %s:\n", what);
    for (const std::string &call : calls)
        std::fprintf(stderr, "    %s\n", call.c_str());
}

// The calls of one step, exactly and in order.
void expectCalls(const char *step, const Calls &expected)
{
    const Calls got = ExternalHost::calls();
    if (got != expected) {
        ++failures;
        std::fprintf(stderr, "external host consumer: %s: other calls than expected\n", step);
        print("expected", expected);
        print("got", got);
    }
    ExternalHost::clearCalls();
}

void expect(const char *what, bool ok)
{
    if (!ok) {
        ++failures;
        std::fprintf(stderr, "external host consumer: %s\n", what);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const std::string screenSize = std::to_string(screen.width()) + 'x' + std::to_string(screen.height());
    ExternalHost::clearCalls();

    QGraphicsView view;
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *device = new Vesk::Device;
    view.setViewport(device);
    expectCalls("Device", { "context new 1 share 0", "context current 1" });

    Vesk::System::instance()->init();
    expectCalls("System::init",
        { "framebuffer new " + screenSize, "framebuffer new " + screenSize, "region new 1 -> 1",
            "region new 2 -> 2" });

    auto *scene = new Vesk::Scene;
    scene->setSceneRect(0, 0, 320, 240);
    scene->world()->setEventHandler(&onKernelEvent);
    ExternalHost::clearCalls();
    scene->activate(true);
    expectCalls("Scene::activate", { "diWinResize 0 0 320 240" });

    view.setScene(scene);
    view.setFixedSize(320, 240);
    view.show();
    expect("the view was not exposed", QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();

    device->makeContextCurrent();
    ExternalHost::clearCalls();
    const QRect rect(0, 0, 320, 240);
    Vesk::System::instance()->enterPaint(rect);
    view.viewport()->repaint();
    Vesk::System::instance()->leavePaint(rect);
    expectCalls("repaint",
        { "diEnterUpdate 0 0 320 240", "diDblBufferSwitch 1 1", "privars", "diEnterEcho", "diEchoOff",
            "diLeaveEcho", "diEnterPaint 0 0 320 240", "diDrawWorld", "diLeavePaint 0 0 320 240",
            "diEnterEcho", "diEchoResume", "diLeaveEcho", "diDblBufferSwitch 0 0",
            "diLeaveUpdate 0 0 320 240" });

    // The host publishes its display origin at (10, 20). Qt may bring the hover over the
    // world with the press; only the press is checked.
    const QPoint at = view.mapFromScene(QPointF(120, 45));
    QTest::mouseMove(view.viewport(), at);
    records.clear();
    ExternalHost::clearCalls();
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    std::vector<_VsUiMouseEvent> presses;
    for (const _VsUiEvent &record : records) {
        if (record.type == 16)
            presses.push_back(record.mouse);
    }
    expect("the press did not reach the handler as one record", presses.size() == 1);
    if (presses.size() == 1) {
        const _VsUiMouseEvent &m = presses[0];
        if (m.x != 110 || m.y != 25 || m.sceneX != 120 || m.sceneY != 45 || m.flags != 0x01
            || m.button != 2) {
            expect("the press record is not at (110, 25), scene (120, 45), flags 0x01, button 2", false);
            std::fprintf(stderr, "  got (%d, %d), scene (%d, %d), flags 0x%02x, button %d\n", m.x, m.y,
                m.sceneX, m.sceneY, m.flags, m.button);
        }
    }
    // Each pointer record read the origin from the host's public-variables block, once; an
    // enter record reads nothing.
    const auto pointerRecords = std::count_if(records.begin(), records.end(),
        [](const _VsUiEvent &record) { return record.type != 18 && record.type != 19; });
    expectCalls("press", Calls(std::size_t(pointerRecords), "pubvars"));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);

    device->makeContextCurrent();
    ExternalHost::clearCalls();
    Vesk::System::instance()->exit();
    expectCalls(
        "System::exit", { "framebuffer delete", "framebuffer delete", "region delete 1", "region delete 2" });
    view.setScene(nullptr);
    delete scene;
    ExternalHost::clearCalls();
    // A new viewport replaces the Device, which the view deletes.
    view.setViewport(nullptr);
    expectCalls("Device deleted", { "context delete 1" });

    std::fprintf(
        stderr, "external host consumer: %s\n", failures ? "FAILED" : "all calls reached the external host");
    return failures ? 1 : 0;
}
