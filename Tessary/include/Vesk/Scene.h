#pragma once

#include "Vesk/Global.h"

#include <QtWidgets/QGraphicsScene>

namespace Vesk {

class Layer;
class World;

// The scene behind one viewport: a background layer holding the world, and a foreground
// layer above. Bound to its host document through its object name.
class TESSARY_EXPORT Scene : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit Scene(QObject *parent = nullptr);
    ~Scene() override;

    // Returns whether the flag changed. Activation gives the world the scene rectangle.
    bool activate(bool on);
    // The scene's own active flag; hides QGraphicsScene::isActive.
    bool isActive() const;

    Layer *background() const;
    Layer *foreground() const;
    World *world() const;

protected:
    // The ground passes while active; Qt's brushes are never painted.
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;

private Q_SLOTS:
    void onSceneRectChanged(const QRectF &rect);

private:
    Layer *m_background;
    Layer *m_foreground;
    World *m_world;
    bool m_active;
};

} // namespace Vesk
