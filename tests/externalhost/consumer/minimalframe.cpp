// Checks the frame examples/minimal saved against the external host: its kernel clears the
// world to (0.25, 0.5, 0.75) and, while an environment is current, a 40-pixel square in the
// middle to (1, 0.75, 0). Usage: minimal-frame FILE
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: minimal-frame FILE\n");
        return 2;
    }
    QImage frame;
    if (!frame.load(QString::fromLocal8Bit(argv[1])) || frame.size() != QSize(640, 480)) {
        std::fprintf(stderr, "minimal frame: %s is no 640x480 image\n", argv[1]);
        return 1;
    }
    struct Pixel
    {
        const char *what;
        QPoint at;
        QColor expected;
    };
    const QColor world(64, 128, 191);
    const QColor square(255, 191, 0);
    // The square covers 300..339 across and 220..259 down.
    const Pixel pixels[] = {
        { "world, top left", { 20, 20 }, world },
        { "world, bottom right", { 620, 460 }, world },
        { "square, middle", { 320, 240 }, square },
        { "square, top left corner", { 300, 220 }, square },
        { "square, bottom right corner", { 339, 259 }, square },
        { "world, left of the square", { 299, 240 }, world },
        { "world, below the square", { 320, 260 }, world },
    };
    int failures = 0;
    for (const Pixel &p : pixels) {
        const QColor got = frame.pixelColor(p.at);
        if (std::abs(got.red() - p.expected.red()) > 2 || std::abs(got.green() - p.expected.green()) > 2
            || std::abs(got.blue() - p.expected.blue()) > 2) {
            ++failures;
            std::fprintf(stderr, "minimal frame: %s (%d, %d) is %s, expected %s\n", p.what, p.at.x(),
                p.at.y(), qPrintable(got.name()), qPrintable(p.expected.name()));
        }
    }
    std::fprintf(stderr, "minimal frame: %s\n", failures ? "FAILED" : "the external host's world is drawn");
    return failures ? 1 : 0;
}
