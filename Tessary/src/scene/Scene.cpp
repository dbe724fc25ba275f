#include "Vesk/Scene.h"

#include "DocumentScope_p.h"
#include "SceneItems_p.h"

#include "Vesk/Layer.h"
#include "Vesk/System.h"
#include "Vesk/World.h"

#include <QtCore/QHash>

namespace Vesk {

namespace {

// The Scene member that points at an item the Scene made: exactly one of the two is set.
struct ItemSlot
{
    Layer **layer = nullptr;
    World **world = nullptr;
};

// Every live item that a live Scene made, with the member to clear when the item goes.
// Never destroyed: a host may keep a scene or an item in a static of its own, deleted after
// this library's statics in static destruction. Built on first use, thread-safe like any
// function-local static.
QHash<const QGraphicsItem *, ItemSlot> &itemSlots()
{
    static auto *const slotsByItem = new QHash<const QGraphicsItem *, ItemSlot>;
    return *slotsByItem;
}

} // namespace

void forgetSceneItem(const QGraphicsItem *item)
{
    QHash<const QGraphicsItem *, ItemSlot> &slotsByItem = itemSlots();
    const auto found = slotsByItem.find(item);
    if (found == slotsByItem.end())
        return;
    if (found->layer)
        *found->layer = nullptr;
    if (found->world)
        *found->world = nullptr;
    slotsByItem.erase(found);
}

Scene::Scene(QObject *parent)
    : QGraphicsScene(parent)
    , m_background(nullptr)
    , m_foreground(nullptr)
    , m_world(nullptr)
    , m_active(false)
{
    m_background = new Layer;
    m_foreground = new Layer;
    m_world = new World(m_background);
    setItemIndexMethod(NoIndex);
    // No Z values: the foreground layer stacks above the background layer and the world by
    // insertion order.
    addItem(m_background);
    addItem(m_foreground);
    connect(this, SIGNAL(sceneRectChanged(QRectF)), this, SLOT(onSceneRectChanged(QRectF)));
    // Last, so that a constructor left by an exception leaves no slot of a dead scene behind.
    QHash<const QGraphicsItem *, ItemSlot> &slotsByItem = itemSlots();
    slotsByItem.insert(m_background, ItemSlot { &m_background, nullptr });
    slotsByItem.insert(m_foreground, ItemSlot { &m_foreground, nullptr });
    slotsByItem.insert(m_world, ItemSlot { nullptr, &m_world });
}

// Qt's scene deletes the items after this body; their slots go first, with the scene.
Scene::~Scene()
{
    QHash<const QGraphicsItem *, ItemSlot> &slotsByItem = itemSlots();
    if (m_background)
        slotsByItem.remove(m_background);
    if (m_foreground)
        slotsByItem.remove(m_foreground);
    if (m_world)
        slotsByItem.remove(m_world);
}

bool Scene::activate(bool on)
{
    if (on == m_active)
        return false;
    m_active = on;
    // An active scene's document is current already: no document scope here. A world the
    // host deleted has nothing to resize.
    if (on && m_world)
        m_world->setBoundingRect(sceneRect());
    return true;
}

bool Scene::isActive() const
{
    return m_active;
}

Layer *Scene::background() const
{
    return m_background;
}

Layer *Scene::foreground() const
{
    return m_foreground;
}

World *Scene::world() const
{
    return m_world;
}

void Scene::drawBackground(QPainter *painter, const QRectF &rect)
{
    if (m_active)
        System::instance()->drawBackground(painter, rect.toRect());
}

void Scene::drawForeground(QPainter *painter, const QRectF &rect)
{
    if (m_active)
        System::instance()->drawForeground(painter, rect.toRect());
}

void Scene::onSceneRectChanged(const QRectF &rect)
{
    // Without its world the scene has no window to resize, nor a reason to switch documents.
    if (!m_world)
        return;
    // For an inactive scene the kernel's resize must reach this scene's own document.
    DocumentScope scope(this);
    m_world->setBoundingRect(rect);
}

} // namespace Vesk
