#pragma once

#include "Script.h"

#include <QtCore/QByteArray>
#include <QtCore/QPoint>
#include <QtCore/QSize>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <array>

union _VsUiEvent;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class WorldView;
namespace Vesk {
class Scene;
}

// The host side of the viewer: two views of two documents, their scenes, which one is
// active, the event records and the kernel trace.
class ViewerWindow : public QWidget
{
public:
    explicit ViewerWindow(bool trace);
    ~ViewerWindow() override;

    // After System::init(): one scene per view, named after its document, the event handler
    // on its world, an overlay in its foreground layer; the first one active.
    void createScenes();
    // Before System::exit() is followed by the deletion of the devices.
    void deleteScenes();

    WorldView *view(int index) const { return m_views[index]; }
    void printContexts() const;

    // Makes the view's scene the active one and the other inactive.
    void activateView(int index);

    // Each view's paint handling calls these around its paint bracket.
    void beginFrame(int index, const QRect &rect);
    void endFrame(int index);

    void viewResized(int index);

    // Called by the worlds' event handlers: prints the record and answers it as the host,
    // through the kernel's view controls of the view's document.
    void record(int index, const _VsUiEvent &event);

    // Pointer input for a view, around its delivery: the kernel publishes the display origin
    // of the current environment only, so an inactive view's document is made current while
    // Qt delivers the event, as for its repaint; the active view's document comes back after.
    class InputScope
    {
    public:
        InputScope(ViewerWindow *window, int index);
        ~InputScope();
        InputScope(const InputScope &) = delete;
        InputScope &operator=(const InputScope &) = delete;

    private:
        ViewerWindow *m_window;
        int m_index;
        bool m_switched = false;
    };

    // Delivers one script step through Qt's event delivery. False, with error set, when a
    // screenshot step cannot write its file.
    bool play(const ScriptStep &step, QString &error);
    void renderFrames(int count);
    bool saveScreenshot(const QString &path, QString &error);

    // With --trace the kernel calls are printed, indented, under the line of what made them:
    // a frame, a record, an activation, a resize. traceGroup prints the calls so far under
    // the open line, then heading (with --trace, or always when printAlways) as the new one.
    void traceGroup(const QString &heading, bool printAlways = false);
    // Prints the calls so far under the open line and closes it.
    void endTraceGroup();
    // With --trace: heading, then the calls made since the last line (which it names) under it.
    void traceDone(const QString &heading);
    // A journal line with its arguments named: "diWinResize(x=0, y=0, width=500, height=520)".
    static QString traceLine(const QString &journalLine);

    static ViewerWindow *instance() { return s_instance; }

private:
    struct Pane
    {
        QByteArray document;
        Vesk::Scene *scene = nullptr;
        QGraphicsRectItem *panel = nullptr;
        QGraphicsSimpleTextItem *text = nullptr;
        QString lastRecord;
        bool dragging = false;
        QPoint dragPointer; // the drag's last record's pointer position, in kernel pixels
    };

    void answer(int index, const _VsUiEvent &event);
    void printCalls(const QStringList &calls);

    void makeDocumentCurrent(const QByteArray &name);
    void updateOverlay(int index);
    void settle();

    static ViewerWindow *s_instance;

    bool m_trace;
    std::array<WorldView *, 2> m_views = { { nullptr, nullptr } };
    std::array<Pane, 2> m_panes;
    int m_active = -1;
    int m_frame = 0;
    bool m_groupOpen = false;
    QSize m_groundSize;
    Qt::MouseButtons m_buttons;
};
