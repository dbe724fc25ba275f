#pragma once

#include "Vesk/Global.h"

#include <QtWidgets/QGraphicsItem>

namespace Vesk {

// A content-less container item: a place in the stacking order with a visibility of its own.
class TESSARY_EXPORT Layer : public QGraphicsItem
{
public:
    explicit Layer(QGraphicsItem *parent = nullptr);
    ~Layer() override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // notify true: Qt's full show/hide. notify false: only the layer's own visible flag
    // changes; no item change, no repaint, children untouched.
    void show(bool notify);
    void hide(bool notify);
};

} // namespace Vesk
