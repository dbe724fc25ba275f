#include "Vesk/World.h"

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
}

QRectF World::boundingRect() const
{
    return m_boundingRect;
}

// All drawing is the kernel's: the painter is left as it is.
void World::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
    diEnterPaint(0, 0, toInt32(m_boundingRect.width()), toInt32(m_boundingRect.height()));
    diDrawWorld();
    diLeavePaint(0, 0, toInt32(m_boundingRect.width()), toInt32(m_boundingRect.height()));
}

// Not compared with the old rectangle nor normalised: the kernel gets every call.
void World::setBoundingRect(const QRectF &rect)
{
    prepareGeometryChange();
    diWinResize(0, 0, toInt32(rect.width()), toInt32(rect.height()));
    m_boundingRect = rect;
}

void World::setEventHandler(void (*handler)(_VsUiEvent *))
{
    m_handler = handler;
}

} // namespace Vesk
