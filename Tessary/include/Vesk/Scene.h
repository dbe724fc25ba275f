#pragma once

/// \file
/// Vesk::Scene, the graphics scene behind one viewport.

#include "Vesk/Global.h"

#include <QtWidgets/QGraphicsScene>

namespace Vesk {

class Layer;
class World;

/// The graphics scene behind one viewport: a background layer holding the world, and a
/// foreground layer above them.
///
/// A Scene is bound to its host document by its object name: set it with
/// \c setObjectName() to the document's name before the first rectangle change. The name is
/// converted to bytes by the host's \c StringToBytes function (application-base type 241)
/// when one is registered, otherwise by \c QString::toLocal8Bit(), afresh at each use.
///
/// The scene keeps the world's bounding rectangle equal to its scene rectangle: set the scene
/// rectangle (\c setSceneRect()) to the viewport's area, or the world has no size. A change
/// of the scene rectangle of an inactive scene is applied with the scene's own document made
/// current (\c VgOm and the kernel's display environment) and the previous one restored
/// afterwards. While the scene is active, its background and foreground drawing run the
/// System's ground passes; the scene's background and foreground brushes are never painted.
///
/// The scene keeps no spatial index (\c QGraphicsScene::NoIndex): every pointer event scans
/// every item. Host items go under background() or foreground(), or straight into the scene;
/// the scene owns its items under Qt's rules. A Scene is used on the GUI thread only.
class TESSARY_EXPORT Scene : public QGraphicsScene
{
    Q_OBJECT

public:
    /// Constructs an inactive scene with \a parent as its parent object, and its three items:
    /// the background layer, the foreground layer and the world under the background layer.
    ///
    /// The foreground layer stacks above the background layer and the world. The scene has
    /// no object name yet and makes no host call.
    explicit Scene(QObject *parent = nullptr);

    /// Destroys the scene and every item still in it, and detaches it from its views. Makes no
    /// host call and does not deactivate the scene.
    ~Scene() override;

    /// Sets the scene's active flag to \a on; returns whether the flag changed.
    ///
    /// When the flag does not change, nothing else happens. \c activate(true) gives the world
    /// the current \c sceneRect(), which resizes the kernel's window in the current display
    /// environment: make this scene's document current (\c VgOm and \c diEnvMakeCurrent)
    /// before. The active scene's document is taken to be current; the scene never makes it
    /// current itself. \c activate(false) only clears the flag: the world keeps its rectangle
    /// and no repaint is requested. With the world deleted by the host, only the flag changes.
    bool activate(bool on);

    /// Returns the scene's own active flag, as set by activate(); false after construction.
    ///
    /// Hides \c QGraphicsScene::isActive(), which tells whether a view of the scene is active;
    /// call that one through a \c QGraphicsScene pointer.
    bool isActive() const;

    /// Returns the background layer, the parent item of the world.
    ///
    /// Owned by the scene, which deletes it with itself; returns null once the host has
    /// deleted the layer. Items placed under it are painted below the foreground layer.
    Layer *background() const;
    /// Returns the foreground layer, which stacks above the background layer and the world.
    ///
    /// Owned by the scene, which deletes it with itself; returns null once the host has
    /// deleted the layer. Place items that must cover the world under it.
    Layer *foreground() const;
    /// Returns the world item, the child of the background layer that the kernel paints.
    ///
    /// Owned by the scene through the background layer; returns null once the host has
    /// deleted the world or its layer. Install the event handler on it and give it the focus
    /// for key events.
    World *world() const;

protected:
    /// While the scene is active, runs the System's background pass with \a rect converted
    /// by \c QRectF::toRect(); while it is inactive, does nothing. Qt calls it while painting
    /// a view, before the items, with the view's GL context current; the host's bracket
    /// around the repaint makes the Device's kernel context current with it.
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    /// While the scene is active, runs the System's foreground pass with \a rect converted
    /// by \c QRectF::toRect(); while it is inactive, does nothing. Qt calls it while painting
    /// a view, after the items, with the same contexts current as drawBackground().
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
