// The smallest complete host of Tessary: one view of one document, started, run and stopped
// in the order the library needs. Run with --screenshot FILE to render once, save the frame
// as read back from GL, and quit.
#include <Vesk/Device.h>
#include <Vesk/Scene.h>
#include <Vesk/System.h>
#include <Vesk/World.h>

#include "KoDi/Kernel.h"
#include "Tarvik/Quarn/Ds/Document.h"
#include "Tarvik/Quarn/Ds/System.h"
#include "VsObjDoc.h"

#include <QtGui/QPaintEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsView>

#include <cstdio>

namespace {

// A record is valid only during this call: copy what you keep.
void onKernelEvent(_VsUiEvent *event)
{
    std::printf("record type %d\n", event->type);
    std::fflush(stdout);
}

// A view whose every repaint lies inside the kernel's paint bracket.
class WorldView : public QGraphicsView
{
public:
    explicit WorldView(Vesk::Device *device)
        : m_device(device)
    {
        setViewport(device);
        // The kernel redraws the whole world each frame: a partial update would leave the
        // other buffer's stale pixels around the exposed part.
        setViewportUpdateMode(FullViewportUpdate);
        setFrameShape(NoFrame);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The kernel works in device pixels, Qt's paint event in device-independent ones:
        // scaled as Qt scales a window's geometry.
        const qreal ratio = viewport()->devicePixelRatioF();
        const QRect rect(event->rect().topLeft() * ratio, event->rect().size() * ratio);
        // The kernel draws in its own context, which must be current with the GL one.
        m_device->makeContextCurrent();
        Vesk::System::instance()->enterPaint(rect);
        QGraphicsView::paintEvent(event);
        Vesk::System::instance()->leavePaint(rect);
    }

private:
    Vesk::Device *m_device;
};

// The host's duty whenever a document becomes current: the object manager's record and the
// kernel's display environment.
void makeDocumentCurrent(const char *name)
{
    Tarvik::Quarn::Ds::Document *document = Tarvik::Quarn::Ds::System::instance()->document(name);
    VgOm = document ? document->object() : VgOg;
    diEnvMakeCurrent(name);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int shot = arguments.indexOf(QStringLiteral("--screenshot"));

    // Start: the device, which leaves its GL and kernel contexts current; the ground buffers,
    // at the screen's size, so they serve any view on it.
    auto *device = new Vesk::Device;
    auto *view = new WorldView(device);
    Vesk::System::instance()->init();

    // The scene finds its document by its object name; the active scene's document is the
    // current one, so make it current before activating.
    makeDocumentCurrent("plant.dgn");
    auto *scene = new Vesk::Scene;
    scene->setObjectName(QStringLiteral("plant.dgn"));
    scene->setSceneRect(0, 0, 640, 480);
    scene->world()->setEventHandler(&onKernelEvent);
    scene->world()->setFocus(); // keys reach the world only while it has the focus
    scene->activate(true);
    view->setScene(scene);
    view->setFixedSize(640, 480);
    view->show();

    int status = 0;
    if (shot > 0) {
        while (!view->windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Unpresented, the frame stays in the back buffer, where the grab reads it; window
        // grabs can be black where GL is not composited.
        device->setPresentEnabled(false);
        view->viewport()->repaint();
        status = device->grabFrameBuffer().save(arguments.value(shot + 1)) ? 0 : 1;
    } else {
        status = app.exec();
    }

    // Stop: the ground buffers with a GL context current, then the scene, then the view and
    // with it the device, which deletes its kernel context with its own GL context current.
    device->makeContextCurrent();
    Vesk::System::instance()->exit();
    delete scene;
    delete view;
    return status;
}
