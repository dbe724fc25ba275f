// Prints a picture's size and the colours of the pixels asked for, one line each, for the
// package checks, which look at pictures written by programs they start:
//   imageprobe FILE.png X,Y...   ->   size WxH, then "X,Y R G B" per pixel
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fputs("usage: imageprobe FILE.png [X,Y]...\n", stderr);
        return 2;
    }
    QImage image;
    if (!image.load(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "imageprobe: cannot read %s\n", argv[1]);
        return 1;
    }
    std::printf("size %dx%d\n", image.width(), image.height());
    for (int i = 2; i < argc; ++i) {
        const QStringList xy = QString::fromLocal8Bit(argv[i]).split(QLatin1Char(','));
        bool xOk = false;
        bool yOk = false;
        const int x = xy.value(0).toInt(&xOk);
        const int y = xy.value(1).toInt(&yOk);
        if (xy.size() != 2 || !xOk || !yOk || !image.valid(x, y)) {
            std::fprintf(stderr, "imageprobe: no pixel '%s' in a %dx%d picture\n", argv[i], image.width(),
                image.height());
            return 1;
        }
        const QColor c = image.pixelColor(x, y);
        std::printf("%d,%d %d %d %d\n", x, y, c.red(), c.green(), c.blue());
    }
    return 0;
}
