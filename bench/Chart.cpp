/*
 * Paints two line charts side by side into one image and saves it. writeScalingChart picks the
 * scaling rows out of the comparisons and converts seconds to microseconds, giving each series one
 * value per entry of scalingCounts. drawPanel then scales a panel to its own largest value, so
 * heights cannot be compared between the panels.
 */
#include "Chart.h"

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace Bench {

namespace {

struct Series
{
    QString name;
    QColor color;
    std::vector<double> values; // one per scaling count
};

void drawPanel(QPainter &p, const QRect &area, const QString &title, const QString &unit,
    const std::vector<Series> &series)
{
    double top = 0;
    for (const Series &s : series)
        for (double v : s.values)
            top = std::max(top, v);
    // Leaves 15% of headroom, so a largest value of 20 puts the top at 23. With no positive value
    // the top is 1, because it divides the points below.
    top = top > 0 ? top * 1.15 : 1;

    // The margins hold the axis values, title and item counts; a 480 by 400 area leaves a plot of
    // 410 by 330.
    const QRect plot = area.adjusted(60, 30, -10, -40);
    p.setPen(Qt::black);
    p.drawText(QRect(area.left(), area.top() + 4, area.width(), 20), Qt::AlignCenter, title);
    p.drawRect(plot);
    for (int i = 0; i <= 4; ++i) {
        const int y = plot.bottom() - plot.height() * i / 4;
        p.setPen(QColor(220, 220, 220));
        p.drawLine(plot.left() + 1, y, plot.right() - 1, y);
        p.setPen(Qt::black);
        p.drawText(QRect(area.left(), y - 8, 55, 16), Qt::AlignRight | Qt::AlignVCenter,
            QString::number(top * i / 4, 'g', 3));
    }
    p.save();
    p.translate(area.left() + 12, plot.center().y());
    p.rotate(-90);
    p.drawText(QRect(-80, -10, 160, 20), Qt::AlignCenter, unit);
    p.restore();

    const int n = int(std::size(scalingCounts));
    // Columns are spaced by index, not by value, so 100, 1000 and 10000 stand equally far apart:
    // 30, 205 and 380 pixels from the left of a 410 wide plot. At least two counts are needed,
    // since n - 1 is the divisor.
    auto xAt = [&](int i) { return plot.left() + 30 + (plot.width() - 60) * i / (n - 1); };
    for (int i = 0; i < n; ++i)
        p.drawText(QRect(xAt(i) - 40, plot.bottom() + 4, 80, 16), Qt::AlignCenter,
            QString::number(scalingCounts[i]) + QStringLiteral(" items"));

    int legend = 0;
    for (const Series &s : series) {
        p.setPen(QPen(s.color, 2));
        QPointF last;
        for (int i = 0; i < n && i < int(s.values.size()); ++i) {
            const QPointF point(xAt(i), plot.bottom() - plot.height() * s.values[i] / top);
            if (i)
                p.drawLine(last, point);
            p.drawEllipse(point, 3, 3);
            last = point;
        }
        p.drawText(QRect(plot.left() + 8, plot.top() + 6 + 16 * legend++, plot.width() - 16, 16),
            Qt::AlignLeft, s.name);
    }
}

} // namespace

void writeScalingChart(
    const QString &file, const std::vector<Comparison> &comparisons, std::size_t firstScaling)
{
    Series paintOurs { QStringLiteral("Vesk::Scene (no index)"), QColor(200, 80, 20), {} };
    Series paintPlain { QStringLiteral("plain QGraphicsScene (BSP index)"), QColor(30, 90, 180), {} };
    // Copied while the value lists are still empty, so the hit series take over just name and
    // colour.
    Series hitOurs = paintOurs, hitPlain = paintPlain;
    for (std::size_t i = 0; i < std::size(scalingCounts); ++i) {
        // Repaint and hover rows alternate: with firstScaling 10, repaints are at 10, 12 and 14
        // and hovers at 11, 13 and 15. The indexing is unchecked, so all six must exist.
        const Comparison &paint = comparisons[firstScaling + 2 * i];
        const Comparison &hit = comparisons[firstScaling + 2 * i + 1];
        paintOurs.values.push_back(paint.oursTime() / paint.units * 1e6);
        paintPlain.values.push_back(paint.baseTime() / paint.units * 1e6);
        hitOurs.values.push_back(hit.oursTime() * 1e6);
        hitPlain.values.push_back(hit.baseTime() * 1e6);
    }
    QImage image(960, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawPanel(p, QRect(0, 0, 480, 400), QStringLiteral("repaint cost per host item"),
        QStringLiteral("us / item"), { paintOurs, paintPlain });
    drawPanel(p, QRect(480, 0, 480, 400), QStringLiteral("hit test: one hover move"),
        QStringLiteral("us / event"), { hitOurs, hitPlain });
    p.end();
    if (image.save(file))
        std::printf("\nchart: %s\n", qPrintable(file));
}

} // namespace Bench
