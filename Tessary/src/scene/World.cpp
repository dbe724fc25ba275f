#include "Vesk/World.h"

#include "DevicePixels_p.h"
#include "Int32_p.h"
#include "SceneItems_p.h"

#include "KoDi/Kernel.h"

namespace Vesk {

World::World(QGraphicsItem *parent)
    : QGraphicsItem(parent)
{
    setAcceptHoverEvents(true);
    // Exactly this flag: focusable so key events reach the world.
    setFlags(ItemIsFocusable);
}

// The scene that made this item must not keep pointing at it.
World::~World()
{
    forgetSceneItem(this);
    forgetKernelWindowSize(this);
}

QRectF World::boundingRect() const
{
    return m_boundingRect;
}

// All drawing is the kernel's: the painter is left as it is. The bracket is in the painting
// widget's device pixels, the GL viewport's unit.
void World::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *widget)
{
    const qreal ratio = paintRatio(painter, widget);
    followRatio(this, widget, ratio);
    const QSize entered = toDevicePixels(m_boundingRect, ratio);
    diEnterPaint(0, 0, entered.width(), entered.height());
    diDrawWorld();
    const QSize left = toDevicePixels(m_boundingRect, ratio);
    diLeavePaint(0, 0, left.width(), left.height());
}

// Not compared with the old rectangle nor normalised: the kernel gets every call, in device
// pixels of the view that shows the world.
void World::setBoundingRect(const QRectF &rect)
{
    prepareGeometryChange();
    const QSize size = toDevicePixels(rect, sceneViewRatio(scene()));
    diWinResize(0, 0, size.width(), size.height());
    m_boundingRect = rect;
    noteKernelWindowSize(this, size);
}

void World::setEventHandler(void (*handler)(_VsUiEvent *))
{
    m_handler = handler;
}

} // namespace Vesk
