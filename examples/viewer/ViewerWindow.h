#pragma once

#include "Script.h"

#include <QtCore/QByteArray>
#include <QtCore/QSize>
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

    // Called by the worlds' event handlers.
    void record(int index, const _VsUiEvent &event);

    // Delivers one script step through Qt's event delivery.
    void play(const ScriptStep &step);
    void renderFrames(int count);
    bool saveScreenshot(const QString &path, QString &error);

    // With --trace: the kernel calls made since the last print, under a heading.
    void flushJournal(const char *heading);

    static ViewerWindow *instance() { return s_instance; }

private:
    struct Pane
    {
        QByteArray document;
        Vesk::Scene *scene = nullptr;
        QGraphicsRectItem *panel = nullptr;
        QGraphicsSimpleTextItem *text = nullptr;
        QString lastRecord;
    };

    void makeDocumentCurrent(const QByteArray &name);
    void updateOverlay(int index);
    void settle();

    static ViewerWindow *s_instance;

    bool m_trace;
    std::array<WorldView *, 2> m_views = { { nullptr, nullptr } };
    std::array<Pane, 2> m_panes;
    int m_active = -1;
    int m_frame = 0;
    QString m_frameHeading;
    QSize m_groundSize;
    Qt::MouseButtons m_buttons;
};
