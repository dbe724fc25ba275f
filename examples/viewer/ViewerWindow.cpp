#include "ViewerWindow.h"

#include "RecordFormat.h"
#include "WorldView.h"

#include <Vesk/Device.h>
#include <Vesk/Layer.h>
#include <Vesk/Scene.h>
#include <Vesk/System.h>
#include <Vesk/World.h>

#include "KoDi/Kernel.h"
#include "Standin.h"
#include "Tarvik/Quarn/Ds/Document.h"
#include "Tarvik/Quarn/Ds/System.h"
#include "VsObjDoc.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtGui/QWheelEvent>
#include <QtGui/QWindow>
#include <QtOpenGL/QGLContext>
#include <QtOpenGL/QGLFramebufferObject>
#include <QtWidgets/QGraphicsRectItem>
#include <QtWidgets/QGraphicsSimpleTextItem>
#include <QtWidgets/QHBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace {

// Both scenes start here, and each document's display origin (its view's home) is the
// kernel pixel of this point: a record's world x and y are then the view's device pixels
// until the view is panned or zoomed.
const QPointF sceneOrigin(100, 40);

// The wheel zooms by this much a step of 120.
const double zoomStep = 1.25;

// Windows' VK_HOME, which script keys carry; typed under X11 it is the keysym XK_Home.
const quint32 homeKeys[] = { 0x24, 0xff50 };

const char *const documentNames[2] = { "plant.dgn", "harbour.dgn" };

// A widget's size in device pixels, rounded as Qt sizes its GL drawable.
QSize deviceSize(const QWidget *widget)
{
    return (QSizeF(widget->size()) * widget->devicePixelRatioF()).toSize();
}

void printLine(const QString &line)
{
    std::fputs(line.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The host's handlers are plain functions, one per world.
template <int Index> void onWorldEvent(_VsUiEvent *event)
{
    ViewerWindow::instance()->record(Index, *event);
}

} // namespace

ViewerWindow *ViewerWindow::s_instance = nullptr;

ViewerWindow::ViewerWindow(bool trace)
    : m_trace(trace)
{
    s_instance = this;
    setWindowTitle(QStringLiteral("Tessary viewer"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(40, 40, 40));
    setPalette(pal);
    setAutoFillBackground(true);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // The kernel counts device pixels, the scenes Qt's logical ones.
    const QPoint home = (sceneOrigin * devicePixelRatioF()).toPoint();
    for (int i = 0; i < 2; ++i) {
        m_panes[i].document = documentNames[i];
        Standin::openDocument(m_panes[i].document);
        Standin::openView(m_panes[i].document, home);
        // The second view shares the first one's GL context and kernel context.
        m_views[i] = new WorldView(i, this, i == 0 ? nullptr : m_views[0]->device());
        layout->addWidget(m_views[i]);
    }
    resize(1004, 520);
}

ViewerWindow::~ViewerWindow()
{
    s_instance = nullptr;
}

void ViewerWindow::createScenes()
{
    using Handler = void (*)(_VsUiEvent *);
    const Handler handlers[2] = { &onWorldEvent<0>, &onWorldEvent<1> };
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(11);
    for (int i = 0; i < 2; ++i) {
        Pane &pane = m_panes[i];
        pane.scene = new Vesk::Scene;
        // The scene finds its document by this name.
        pane.scene->setObjectName(QString::fromLatin1(pane.document));
        pane.scene->setSceneRect(QRectF(sceneOrigin, m_views[i]->viewport()->size()));
        pane.scene->world()->setEventHandler(handlers[i]);

        // An ordinary Qt item in the foreground layer, so it is drawn above the world.
        pane.panel = new QGraphicsRectItem(pane.scene->foreground());
        pane.panel->setPen(Qt::NoPen);
        pane.panel->setBrush(QColor(24, 24, 24));
        pane.text = new QGraphicsSimpleTextItem(pane.panel);
        pane.text->setBrush(QColor(255, 255, 160));
        pane.text->setFont(font);

        m_views[i]->setScene(pane.scene);
        pane.scene->world()->setFocus();
        updateOverlay(i);
    }
    traceDone(QStringLiteral("scenes: named, sized, handlers installed"));
    activateView(0);
}

void ViewerWindow::deleteScenes()
{
    for (int i = 0; i < 2; ++i) {
        m_views[i]->setScene(nullptr);
        delete m_panes[i].scene;
        m_panes[i].scene = nullptr;
        m_panes[i].panel = nullptr;
        m_panes[i].text = nullptr;
    }
    m_active = -1;
}

void ViewerWindow::printContexts() const
{
    for (int i = 0; i < 2; ++i) {
        const KoDi::Context *context = m_views[i]->device()->getDiContext();
        QString line = QStringLiteral("view %1 doc=%2 kernel-context=%3 share=%4")
                           .arg(i + 1)
                           .arg(QString::fromLatin1(m_panes[i].document))
                           .arg(Standin::contextName(context))
                           .arg(Standin::contextName(Standin::sharePartner(context)));
        if (i > 0) {
            const bool sharing
                = QGLContext::areSharing(m_views[0]->device()->context(), m_views[i]->device()->context());
            line += QStringLiteral(" gl-sharing=%1")
                        .arg(sharing ? QStringLiteral("yes") : QStringLiteral("no"));
        }
        printLine(line);
    }
}

// What the host does when a document becomes current: the object manager's record and the
// kernel's display environment.
void ViewerWindow::makeDocumentCurrent(const QByteArray &name)
{
    Tarvik::Quarn::Ds::Document *document = Tarvik::Quarn::Ds::System::instance()->document(name.constData());
    VgOm = document ? document->object() : VgOg;
    diEnvMakeCurrent(name.constData());
}

void ViewerWindow::activateView(int index)
{
    if (index == m_active || !m_panes[index].scene)
        return;
    traceGroup(QStringLiteral("activate view=%1 doc=%2")
                   .arg(index + 1)
                   .arg(QString::fromLatin1(m_panes[index].document)),
        true);
    const int previous = m_active;
    if (previous >= 0)
        m_panes[previous].scene->activate(false);
    // The active scene's document is taken to be current: make it so before activating,
    // since activation resizes the kernel window in the current environment.
    makeDocumentCurrent(m_panes[index].document);
    m_panes[index].scene->activate(true);
    m_active = index;
    endTraceGroup();
    for (int i = 0; i < 2; ++i) {
        updateOverlay(i);
        m_views[i]->viewport()->update();
    }
}

void ViewerWindow::beginFrame(int index, const QRect &rect)
{
    ++m_frame;
    const Pane &pane = m_panes[index];
    traceGroup(QStringLiteral("frame %1 view=%2 doc=%3 %4 rect=%5,%6,%7,%8")
                   .arg(m_frame)
                   .arg(index + 1)
                   .arg(QString::fromLatin1(pane.document))
                   .arg(index == m_active ? QStringLiteral("active") : QStringLiteral("inactive"))
                   .arg(rect.x())
                   .arg(rect.y())
                   .arg(rect.width())
                   .arg(rect.height()));
    // The kernel draws the world of the current environment: an inactive view's document is
    // made current for the length of its repaint.
    if (index != m_active && pane.scene)
        makeDocumentCurrent(pane.document);
}

void ViewerWindow::endFrame(int index)
{
    if (index != m_active && m_active >= 0 && m_panes[index].scene)
        makeDocumentCurrent(m_panes[m_active].document);
    endTraceGroup();
}

void ViewerWindow::viewResized(int index)
{
    Pane &pane = m_panes[index];
    if (!pane.scene)
        return;
    const QSize size = m_views[index]->viewport()->size();
    const QRectF rect(sceneOrigin, size);
    if (pane.scene->sceneRect() != rect) {
        traceGroup(QStringLiteral("resize   view=%1 scene=%2,%3,%4x%5")
                       .arg(index + 1)
                       .arg(rect.x())
                       .arg(rect.y())
                       .arg(size.width())
                       .arg(size.height()),
            true);
        // Reaches the world through the scene; for the inactive scene the library makes its
        // document current around the kernel's resize.
        pane.scene->setSceneRect(rect);
        updateOverlay(index);
    }

    // One set of ground buffers serves both views, in device pixels. They are rebuilt only
    // when a view outgrows them, and never shrink: a window dragged smaller rebuilds nothing.
    const QSize needed = deviceSize(m_views[0]->viewport()).expandedTo(deviceSize(m_views[1]->viewport()));
    const QGLFramebufferObject *background = Vesk::System::instance()->background();
    const QSize held = background ? background->size() : m_groundSize;
    if (!held.isValid() || needed.width() > held.width() || needed.height() > held.height()) {
        const QSize ground = needed.expandedTo(held);
        traceGroup(QStringLiteral("ground   %1x%2").arg(ground.width()).arg(ground.height()), true);
        m_views[index]->device()->makeContextCurrent();
        Vesk::System::instance()->resizeGroundBuffer(ground.width(), ground.height());
        m_groundSize = ground;
    }
    endTraceGroup();
}

void ViewerWindow::record(int index, const _VsUiEvent &event)
{
    // The calls since the input scope opened are the translation's, made for this record.
    const QStringList calls = m_trace ? Standin::journal() : QStringList();
    Standin::clearJournal();
    Pane &pane = m_panes[index];
    pane.lastRecord = formatRecord(event);
    printLine(pane.lastRecord + QStringLiteral(" view %1").arg(index + 1));
    printCalls(calls);
    m_groupOpen = true;
    answer(index, event);
    updateOverlay(index);
}

// The host's answer, from the record alone: its codes and its kernel-frame position (the
// pointer's device pixel less the origin), in the kernel's pixels as everything it is given.
void ViewerWindow::answer(int index, const _VsUiEvent &event)
{
    Pane &pane = m_panes[index];
    const QByteArray &document = pane.document;
    const _VsUiMouseEvent &m = event.mouse;
    switch (event.type) {
    case 16: // pressed
        Standin::dropMarker(document, m.x, m.y);
        if (m.button == 2) {
            pane.dragging = true;
            pane.dragPointer = QPoint(m.x, m.y) + Standin::view(document).origin;
        }
        break;
    case 12: // moved
    case 15: // released
        if (pane.dragging && (event.type == 15 || (m.flags & 0x01))) {
            // The origin follows the pointer, so the world point pressed stays under it: it
            // moves by the pointer's step in kernel pixels, the record's kernel-frame position
            // plus the origin it was read at (the current one: the pan comes after).
            const QPoint pointer = QPoint(m.x, m.y) + Standin::view(document).origin;
            Standin::panView(
                document, pointer.x() - pane.dragPointer.x(), pointer.y() - pane.dragPointer.y());
            pane.dragPointer = pointer;
        }
        if (event.type == 15 && m.button == 1)
            pane.dragging = false;
        break;
    case 13: // wheel
        Standin::zoomView(
            document, std::pow(zoomStep, event.wheel.delta / 120.0), event.wheel.x, event.wheel.y);
        break;
    case 11: // key pressed
        if (std::find(std::begin(homeKeys), std::end(homeKeys), event.key.virtualKey) != std::end(homeKeys))
            Standin::resetView(document);
        break;
    default:
        return;
    }
    m_views[index]->viewport()->update();
}

ViewerWindow::InputScope::InputScope(ViewerWindow *window, int index)
    : m_window(window)
    , m_index(index)
{
    // The kernel calls from here on belong to the records this input makes.
    m_window->endTraceGroup();
    if (m_window->m_active >= 0 && index != m_window->m_active && m_window->m_panes[index].scene) {
        m_window->traceGroup(QStringLiteral("input on inactive view=%1").arg(index + 1));
        m_window->makeDocumentCurrent(m_window->m_panes[index].document);
        m_switched = true;
    }
}

ViewerWindow::InputScope::~InputScope()
{
    // A press activates its view, and then its document stays the current one.
    if (m_switched && m_index != m_window->m_active && m_window->m_active >= 0)
        m_window->makeDocumentCurrent(m_window->m_panes[m_window->m_active].document);
    m_window->endTraceGroup();
}

void ViewerWindow::updateOverlay(int index)
{
    Pane &pane = m_panes[index];
    if (!pane.panel)
        return;
    const QSize size = m_views[index]->viewport()->size();
    pane.panel->setRect(QRectF(sceneOrigin + QPointF(8, 8), QSizeF(qMax(size.width() - 16, 16), 40)));
    pane.text->setPos(sceneOrigin + QPointF(16, 12));
    const Standin::View view = Standin::view(pane.document);
    const QPoint pan = view.origin - view.home;
    pane.text->setText(
        QStringLiteral("%1  %2  pan %3,%4  zoom %5  markers %6\n%7")
            .arg(QString::fromLatin1(pane.document))
            .arg(index == m_active ? QStringLiteral("active") : QStringLiteral("inactive"))
            .arg(pan.x())
            .arg(pan.y())
            .arg(view.zoom, 0, 'g', 3)
            .arg(view.markers.size())
            .arg(pane.lastRecord.isEmpty() ? QStringLiteral("no event yet") : pane.lastRecord.simplified()));
}

void ViewerWindow::traceGroup(const QString &heading, bool printAlways)
{
    endTraceGroup();
    if (printAlways || m_trace) {
        printLine(heading);
        m_groupOpen = true;
    }
}

void ViewerWindow::traceDone(const QString &heading)
{
    if (m_trace)
        printLine(heading);
    m_groupOpen = true;
    endTraceGroup();
}

void ViewerWindow::endTraceGroup()
{
    if (m_trace) {
        const QStringList calls = Standin::journal();
        Standin::clearJournal();
        if (!calls.isEmpty() && !m_groupOpen)
            printLine(QStringLiteral("between frames"));
        printCalls(calls);
    }
    m_groupOpen = false;
}

namespace {

// The names of a kernel call's arguments, in the journal's order.
QStringList argumentNames(const QString &call)
{
    static const QHash<QString, QStringList> names = {
        { QStringLiteral("diEnterUpdate"), { "x", "y", "width", "height" } },
        { QStringLiteral("diLeaveUpdate"), { "x", "y", "width", "height" } },
        { QStringLiteral("diEnterPaint"), { "x", "y", "width", "height" } },
        { QStringLiteral("diLeavePaint"), { "x", "y", "width", "height" } },
        { QStringLiteral("diWinResize"), { "x", "y", "width", "height" } },
        { QStringLiteral("diDblBufferSwitch"), { "on", "mode" } },
        { QStringLiteral("ddSetPixelMapping"), { "pixel", "mode" } },
        { QStringLiteral("diEnvMakeCurrent"), { "document" } },
        { QStringLiteral("glNewBufferRegion"), { "kind" } },
        { QStringLiteral("glDeleteBufferRegion"), { "handle" } },
        { QStringLiteral("LuDispPubVars::get"), { "name" } },
        { QStringLiteral("LuDispPriVars::get"), { "name" } },
        { QStringLiteral("KoDi::Context::makeCurrent"), { "context" } },
        { QStringLiteral("~KoDi::Context"), { "context" } },
    };
    return names.value(call);
}

// "diWinResize(0,0,500,520)" as "diWinResize(x=0, y=0, width=500, height=520)".
QString namedCall(const QString &line)
{
    const int open = line.indexOf(QLatin1Char('('));
    if (open < 0 || !line.endsWith(QLatin1Char(')')))
        return line;
    const QString call = line.left(open);
    const QStringList names = argumentNames(call);
    const QString inside = line.mid(open + 1, line.size() - open - 2);
    const QStringList values = inside.isEmpty() ? QStringList() : inside.split(QLatin1Char(','));
    if (names.isEmpty() || names.size() != values.size())
        return line;
    QStringList arguments;
    for (int i = 0; i < names.size(); ++i)
        arguments << names.at(i) + QLatin1Char('=') + values.at(i);
    return call + QLatin1Char('(') + arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace

void ViewerWindow::printCalls(const QStringList &calls)
{
    for (const QString &line : calls)
        printLine(QStringLiteral("    ") + namedCall(line));
}

QString ViewerWindow::traceLine(const QString &journalLine)
{
    return namedCall(journalLine);
}

void ViewerWindow::settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

bool ViewerWindow::play(const ScriptStep &step, QString &error)
{
    const bool viewStep = step.kind != ScriptStep::Resize && step.kind != ScriptStep::Screenshot;
    WorldView *view = viewStep ? m_views[step.view] : nullptr;
    QWidget *viewport = view ? view->viewport() : nullptr;
    const QPointF pos(step.x, step.y);
    const QPointF windowPos = viewport ? QPointF(viewport->mapTo(this, pos.toPoint())) : QPointF();
    const QPointF screenPos = viewport ? QPointF(viewport->mapToGlobal(pos.toPoint())) : QPointF();

    switch (step.kind) {
    case ScriptStep::Activate:
        view->setFocus(Qt::OtherFocusReason);
        activateView(step.view);
        break;
    case ScriptStep::Press: {
        m_buttons |= step.button;
        QMouseEvent event(
            QEvent::MouseButtonPress, pos, windowPos, screenPos, step.button, m_buttons, step.modifiers);
        QCoreApplication::sendEvent(viewport, &event);
        break;
    }
    case ScriptStep::Release: {
        m_buttons &= ~Qt::MouseButtons(step.button);
        QMouseEvent event(
            QEvent::MouseButtonRelease, pos, windowPos, screenPos, step.button, m_buttons, step.modifiers);
        QCoreApplication::sendEvent(viewport, &event);
        break;
    }
    case ScriptStep::Move: {
        QMouseEvent event(
            QEvent::MouseMove, pos, windowPos, screenPos, Qt::NoButton, m_buttons, step.modifiers);
        QCoreApplication::sendEvent(viewport, &event);
        break;
    }
    case ScriptStep::Wheel: {
        QWheelEvent event(pos, screenPos, QPoint(), QPoint(0, step.delta), m_buttons, step.modifiers,
            Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &event);
        break;
    }
    case ScriptStep::Key: {
        // Keys go to the focus widget: the view, which hands them to its scene's focus item.
        if (!view->hasFocus())
            view->setFocus(Qt::OtherFocusReason);
        activateView(step.view);
        QKeyEvent press(QEvent::KeyPress, step.key, step.modifiers, 0, step.virtualKey, 0, step.keyText);
        QCoreApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, step.key, step.modifiers, 0, step.virtualKey, 0, step.keyText);
        QCoreApplication::sendEvent(view, &release);
        break;
    }
    case ScriptStep::Resize:
        resize(step.width, step.height);
        break;
    case ScriptStep::Screenshot:
        settle();
        if (!saveScreenshot(step.path, error))
            return false;
        printLine(QStringLiteral("tessary-viewer: wrote %1").arg(step.path));
        break;
    }
    settle();
    return true;
}

void ViewerWindow::renderFrames(int count)
{
    for (int frame = 0; frame < count; ++frame) {
        for (WorldView *view : m_views)
            view->viewport()->repaint();
        settle();
    }
}

bool ViewerWindow::saveScreenshot(const QString &path, QString &error)
{
    settle();
    // The window's own widgets as Qt renders them, and each view's frame read back from GL:
    // a window-system grab can be black where GL is not composited (Wine, some Windows
    // drivers). Unpresented, the frame stays in the back buffer, where the read finds it.
    QImage image = grab().toImage();
    if (image.isNull()) {
        error = QStringLiteral("could not read the window's pixels");
        return false;
    }
    // The picture is in device pixels: each frame is copied pixel for pixel to its view's
    // device offset, rounded as Qt places the view's GL drawable.
    const qreal ratio = image.devicePixelRatio();
    image.setDevicePixelRatio(1);
    QPainter painter(&image);
    for (WorldView *view : m_views) {
        Vesk::Device *device = view->device();
        device->setPresentEnabled(false);
        device->repaint();
        QImage frame = device->grabFrameBuffer();
        device->setPresentEnabled(true);
        frame.setDevicePixelRatio(1);
        painter.drawImage((QPointF(device->mapTo(this, QPoint(0, 0))) * ratio).toPoint(), frame);
    }
    painter.end();
    if (!image.save(path, "PNG")) {
        error = QStringLiteral("cannot write '%1'").arg(path);
        return false;
    }
    return true;
}
