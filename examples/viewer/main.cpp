// tessary-viewer: two viewports of two host documents, set up, run and stopped in the order
// a host drives Tessary. Uses only the library's public headers, the host's declarations and
// the host stand-in's control API.
#include "Options.h"
#include "Script.h"
#include "ViewerWindow.h"
#include "WorldView.h"

#include <Vesk/Device.h>
#include <Vesk/System.h>

#include "Standin.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtGui/QOpenGLContext>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <functional>
#include <memory>

#ifdef VIEWER_CHECKS_X_DISPLAY
#include <xcb/xcb.h>
#endif

namespace {

void printError(const QString &message)
{
    std::fprintf(stderr, "tessary-viewer: %s\n", message.toLocal8Bit().constData());
}

bool readScript(const QString &path, QList<ScriptStep> &steps, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("cannot read script '%1': %2").arg(path, file.errorString());
        return false;
    }
    QString lineError;
    if (!parseScript(QString::fromUtf8(file.readAll()), steps, lineError)) {
        error = QStringLiteral("%1: %2").arg(path, lineError);
        return false;
    }
    return true;
}

// Runs the event loop until condition holds or timeoutMs pass; says whether it held.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition() || elapsed.elapsed() >= timeoutMs)
            loop.quit();
    });
    if (condition())
        return true;
    poll.start();
    loop.exec();
    return condition();
}

#ifdef VIEWER_CHECKS_X_DISPLAY
// Qt's xcb platform aborts when it cannot reach its display. When that is the platform Qt
// will use, try the display first and say which one failed. Wayland and the other platforms
// are left to Qt.
bool xDisplayReachable(QString &error)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool xcb = platform.isEmpty() ? qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                                        : platform == "xcb" || platform.startsWith("xcb:");
    if (!xcb)
        return true;
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        error = QStringLiteral("DISPLAY is not set; run under xvfb-run -a, or use scripts/demo");
        return false;
    }
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    // An error connection is an object too, freed the same way.
    xcb_disconnect(connection);
    if (!reachable)
        error = QStringLiteral("cannot open display \"%1\"").arg(QString::fromLocal8Bit(display));
    return reachable;
}
#endif

} // namespace

int main(int argc, char **argv)
{
    // Options and the script first: a mistake in either is reported without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    Options options;
    QString error;
    if (!parseOptions(arguments, options, error)) {
        printError(error);
        std::fputs("Try 'tessary-viewer --help'.\n", stderr);
        return 2;
    }
    if (options.help) {
        std::fputs(usageText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(versionText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    // The whole script is read before anything is shown.
    QList<ScriptStep> steps;
    if (!options.scriptPath.isEmpty() && !readScript(options.scriptPath, steps, error)) {
        printError(error);
        return 2;
    }
#ifdef VIEWER_CHECKS_X_DISPLAY
    if (!xDisplayReachable(error)) {
        printError(error);
        return 1;
    }
#endif

    QApplication app(argc, argv);

    // The stand-in kernel keeps its journal only for --trace. Each document's view, with the
    // display origin it publishes while current, is opened with the document (ViewerWindow).
    Standin::setJournalEnabled(options.trace);

    // Start: the devices (in the window's views), the ground buffers with a GL context
    // current, then the scenes.
    std::unique_ptr<ViewerWindow> window(new ViewerWindow(options.trace));
    window->printContexts();
    window->view(0)->device()->makeContextCurrent();
    // Without a GL context Qt's framebuffer-object query would crash inside init().
    if (!window->view(0)->device()->isValid() || !QOpenGLContext::currentContext()) {
        printError(QStringLiteral("no OpenGL context on platform '%1'; run on an X display with GL "
                                  "(QT_QPA_PLATFORM=xcb, or under xvfb-run)")
                       .arg(QGuiApplication::platformName()));
        return 1;
    }
    Vesk::System::instance()->init();
    window->traceDone(QStringLiteral("start: devices, System::init()"));
    window->createScenes();

    window->show();
    window->activateWindow();
    int status = 0;
    QWindow *handle = window->windowHandle();
    if (!handle || !waitUntil([handle] { return handle->isExposed(); }, 5000)) {
        printError(QStringLiteral("the window was never shown"));
        status = 1;
    } else {
        // Keys reach the world only in an active window; without a window manager that may
        // take a moment.
        if (!waitUntil([handle] { return handle->isActive(); }, 2000))
            printError(
                QStringLiteral("the window did not become active; key steps may not reach the worlds"));
        for (const ScriptStep &step : steps) {
            if (!window->play(step, error)) {
                printError(QStringLiteral("script line %1: %2").arg(step.line).arg(error));
                status = 1;
                break;
            }
        }
    }

    if (status != 0) {
        // Nothing more to show: straight to the stop.
    } else if (options.frames > 0) {
        window->renderFrames(options.frames);
        if (!options.screenshot.isEmpty()) {
            if (window->saveScreenshot(options.screenshot, error))
                std::printf("tessary-viewer: wrote %s\n", options.screenshot.toLocal8Bit().constData());
            else {
                printError(error);
                status = 1;
            }
        }
    } else {
        status = app.exec();
    }

    // Stop: System::exit() with a GL context current, then the scenes, then the devices
    // (each deletes its kernel context with its own GL context current).
    window->endTraceGroup();
    window->view(0)->device()->makeContextCurrent();
    Vesk::System::instance()->exit();
    window->deleteScenes();
    window.reset();
    if (options.trace) {
        const QStringList lines = Standin::journal();
        std::puts("stop: System::exit(), scenes, devices");
        for (const QString &line : lines)
            std::printf("    %s\n", ViewerWindow::traceLine(line).toLocal8Bit().constData());
    }
    return status;
}
