#pragma once

#include "Vesk/Global.h"

#include "VsUiEvent.h"

#include <QtWidgets/QGraphicsItem>

namespace Vesk {

// The item the display kernel paints, and through which the scene's input reaches the host
// as _VsUiEvent records.
class TESSARY_EXPORT World : public QGraphicsItem
{
public:
    explicit World(QGraphicsItem *parent = nullptr);
    ~World() override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Stores the rectangle whole and gives its size to the kernel.
    void setBoundingRect(const QRectF &rect);
    // Not owned; null uninstalls.
    void setEventHandler(void (*handler)(_VsUiEvent *));

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;

private:
    QRectF m_boundingRect;
    void (*m_handler)(_VsUiEvent *) = nullptr;
};

} // namespace Vesk
