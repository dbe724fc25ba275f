#pragma once

class QGraphicsItem;

namespace Vesk {

// Items are not QObjects and QGraphicsScene::removeItem is not virtual, so a Scene cannot see
// the host delete its layers or its world. Each of those items reports its own destruction
// here instead, and the scene that made it forgets its pointer. GUI thread only, like the items.
void forgetSceneItem(const QGraphicsItem *item);

} // namespace Vesk
