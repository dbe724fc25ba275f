#include "Storage.h"

#include "Comparisons.h"
#include "Rigs.h"

#include "Vesk/System.h"

#include <QtOpenGL/QGLFramebufferObject>

namespace Bench {

std::vector<BytesRow> groundStorage(Vesk::System *system)
{
    // The least: colour 4 bytes and depth 3 bytes a pixel, plus one colour texture that each
    // framebuffer object of the default format carries.
    std::vector<BytesRow> rows;
    for (const QSize &size : groundSizes) {
        system->resizeGroundBuffer(size.width(), size.height());
        BytesRow row;
        row.size = size;
        row.ours = textureBytes(system->backgroundColorTexture())
            + textureBytes(system->backgroundDepthTexture()) + textureBytes(system->background()->texture())
            + textureBytes(system->foreground()->texture());
        const std::int64_t pixels = std::int64_t(size.width()) * size.height();
        row.minimum = pixels * 4 + pixels * 3 + 2 * pixels * 4;
        rows.push_back(row);
    }
    return rows;
}

} // namespace Bench
