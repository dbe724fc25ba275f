#include "Vesk/Scene.h"

#include "DocumentScope_p.h"

#include "Vesk/Layer.h"
#include "Vesk/System.h"
#include "Vesk/World.h"

namespace Vesk {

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
}

Scene::~Scene() = default;

bool Scene::activate(bool on)
{
    if (on == m_active)
        return false;
    m_active = on;
    // An active scene's document is current already: no document scope here.
    if (on)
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
    // For an inactive scene the kernel's resize must reach this scene's own document.
    DocumentScope scope(this);
    m_world->setBoundingRect(rect);
}

} // namespace Vesk
