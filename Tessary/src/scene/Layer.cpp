#include "Vesk/Layer.h"

#include "SceneItems_p.h"

#include <QtWidgets/private/qgraphicsitem_p.h>

namespace Vesk {

Layer::Layer(QGraphicsItem *parent)
    : QGraphicsItem(parent)
{
    setFlag(ItemHasNoContents);
}

// The scene that made this item must not keep pointing at it.
Layer::~Layer()
{
    forgetSceneItem(this);
}

QRectF Layer::boundingRect() const
{
    return QRectF(0, 0, 0, 0);
}

void Layer::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
}

// Qt's public interface has no way to flip the flag alone; the private item data holds it.
void Layer::show(bool notify)
{
    if (notify)
        QGraphicsItem::show();
    else
        QGraphicsItemPrivate::get(this)->visible = 1;
}

void Layer::hide(bool notify)
{
    if (notify)
        QGraphicsItem::hide();
    else
        QGraphicsItemPrivate::get(this)->visible = 0;
}

} // namespace Vesk
