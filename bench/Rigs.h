#pragma once

// The scenes, views and GL objects that each comparison runs on: one rig holds the library's
// side and the baseline's side of the same setting, so that both are measured in one run.

#include <QtCore/QRectF>
#include <QtCore/QSize>
#include <QtWidgets/QGraphicsItem>
#include <QtWidgets/QGraphicsScene>
#include <QtWidgets/QGraphicsView>

#include <cstdint>
#include <memory>
#include <vector>

class QGLFramebufferObject;

namespace Vesk {
class Device;
class Scene;
} // namespace Vesk

namespace Bench {

// Events that reached a handler, the World's or a bare item's; one add each.
extern std::uint64_t delivered;

// Brackets the part of a step that is measured: a clock, callgrind's collection switch or
// the allocation counter.
class Meter
{
public:
    virtual ~Meter() = default;
    virtual void begin() { }
    virtual void end() { }
};

// A plain item with the World's flags and hover acceptance whose ten input handlers do
// nothing beyond counting.
class BareItem : public QGraphicsItem
{
public:
    explicit BareItem(QGraphicsItem *parent = nullptr);
    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { ++paints; }
    void setRect(const QRectF &rect);

    int paints = 0;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *) override { ++delivered; }
    void hoverMoveEvent(QGraphicsSceneHoverEvent *) override { ++delivered; }
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *) override { ++delivered; }
    void keyPressEvent(QKeyEvent *) override { ++delivered; }
    void keyReleaseEvent(QKeyEvent *) override { ++delivered; }
    void mousePressEvent(QGraphicsSceneMouseEvent *) override { ++delivered; }
    void mouseMoveEvent(QGraphicsSceneMouseEvent *) override { ++delivered; }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *) override { ++delivered; }
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *) override { ++delivered; }
    void wheelEvent(QGraphicsSceneWheelEvent *) override { ++delivered; }

private:
    QRectF m_rect;
};

// A host item under the foreground layer: a small filled rectangle.
class HostItem : public QGraphicsItem
{
public:
    explicit HostItem(const QRectF &rect, QGraphicsItem *parent = nullptr);
    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    QRectF m_rect;
};

enum class InputCase { HoverMove, DragMove, Press, Release, DoubleClick, Wheel, KeyPress };
enum class Path { View, Direct };
inline constexpr InputCase allInputCases[] = { InputCase::HoverMove, InputCase::DragMove, InputCase::Press,
    InputCase::Release, InputCase::DoubleClick, InputCase::Wheel, InputCase::KeyPress };
const char *inputCaseName(InputCase c);
// Whether only a part of each step is the measured event (press and release come in pairs).
bool inputCasePartial(InputCase c);

// A scene of the library holding both the World and a bare item under its background layer;
// the target has the scene's rectangle, the other one none, so both scenes hit-test the
// same four items.
class InputRig
{
public:
    explicit InputRig(bool world, int x);
    ~InputRig();

    void prepare(InputCase c, Path path); // before a run of steps: grabs, focus
    // prepare(), then unmeasured steps, so that what Qt sets up on first use is not counted.
    void warmUp(InputCase c, Path path);
    void step(InputCase c, Path path, Meter &meter);
    void finish(InputCase c, Path path);
    QGraphicsItem *target() const { return m_target; }

private:
    void view(QEvent *event);
    void direct(QEvent *event);

    std::unique_ptr<Vesk::Scene> m_scene;
    std::unique_ptr<QGraphicsView> m_view;
    BareItem *m_bare = nullptr;
    QGraphicsItem *m_target = nullptr;
    bool m_flip = false;
    QPointF m_screen;
};

// One GL viewport (a Device) shown through one view; scenes are set on it in turn.
class GlRig
{
public:
    explicit GlRig(const QSize &size);
    ~GlRig();

    QGraphicsView &view() { return *m_view; }
    Vesk::Device *device() const { return m_device; }
    void show(QGraphicsScene *scene);
    void repaint();
    void makeCurrent();

private:
    std::unique_ptr<QGraphicsView> m_view;
    Vesk::Device *m_device = nullptr;
};

// The library's active scene and a plain scene with a bare item of the world's rectangle.
struct FrameScenes
{
    explicit FrameScenes(const QRectF &rect);
    ~FrameScenes();
    std::unique_ptr<Vesk::Scene> ours;
    std::unique_ptr<QGraphicsScene> plain;
    BareItem *plainItem = nullptr;
};

// N host items in a grid, under the foreground layer of an active scene of the library, and
// the same items in a plain scene (Qt's default index) over a bare item.
struct ScalingScenes
{
    ScalingScenes(const QRectF &rect, int count);
    ~ScalingScenes();
    std::unique_ptr<Vesk::Scene> ours;
    std::unique_ptr<QGraphicsScene> plain;
    QPointF gap; // a scene point over the world and no host item
};

// The ground buffers' GL work written directly against Qt and GL.
class HandGround
{
public:
    ~HandGround();
    void rebuild(int width, int height);
    void release();
    QGLFramebufferObject *background = nullptr;
    QGLFramebufferObject *foreground = nullptr;
    unsigned int color = 0;
    unsigned int depth = 0;
};

// Bytes of storage of one level-0 2D texture, from the sizes GL reports for it.
std::int64_t textureBytes(unsigned int texture);

} // namespace Bench
