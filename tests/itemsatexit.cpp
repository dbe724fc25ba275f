// A host that keeps a scene, or an item taken out of its scene, in a static: it is deleted after
// main returns, in static destruction, where the statics the first scene set up may be gone.
// tst_scene runs this program; a clean exit has code 0 and nothing from a sanitizer.
//
//   itemsatexit scene|world|background|foreground

#include <Vesk/Layer.h>
#include <Vesk/Scene.h>
#include <Vesk/World.h>

#include <QtWidgets/QApplication>

#include <cstdio>
#include <memory>

namespace {

// Constant-initialised: destroyed after every static made while main ran.
std::unique_ptr<Vesk::Scene> heldScene;
std::unique_ptr<QGraphicsItem> heldItem;

} // namespace

int main(int argc, char **argv)
{
    const QByteArray what = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    QApplication app(argc, argv);

    auto scene = std::make_unique<Vesk::Scene>();
    QGraphicsItem *item = nullptr;
    if (what == "world")
        item = scene->world();
    else if (what == "background")
        item = scene->background();
    else if (what == "foreground")
        item = scene->foreground();
    else if (what != "scene") {
        std::fprintf(stderr, "itemsatexit: scene, world, background or foreground\n");
        return 2;
    }

    if (item) {
        // Taken out and kept; its scene goes before main returns.
        scene->removeItem(item);
        heldItem.reset(item);
        scene.reset();
    } else {
        heldScene = std::move(scene);
    }
    return 0;
}
