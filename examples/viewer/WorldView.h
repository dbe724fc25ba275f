#pragma once

#include <QtWidgets/QGraphicsView>

namespace Vesk {
class Device;
}
class ViewerWindow;

// A viewport of one host document: a QGraphicsView whose viewport is a Vesk::Device.
// It brackets every repaint with the system's paint bracket and tells the window when it
// is resized, clicked or focused.
class WorldView : public QGraphicsView
{
public:
    // shareDevice null for the first view; the second shares the first one's contexts.
    WorldView(int index, ViewerWindow *window, Vesk::Device *shareDevice);
    ~WorldView() override;

    Vesk::Device *device() const { return m_device; }
    int index() const { return m_index; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    int m_index;
    ViewerWindow *m_window;
    Vesk::Device *m_device;
};
