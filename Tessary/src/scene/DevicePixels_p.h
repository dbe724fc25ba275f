#pragma once

// Lengths that leave Qt for the kernel are in device pixels: the kernel draws raw GL, whose
// viewport Qt sizes in device pixels. The factor is the device pixel ratio of the widget
// concerned, read at each use.

#include "Int32_p.h"

#include <QtCore/QRectF>
#include <QtCore/QSize>
#include <QtCore/QtGlobal>

#include <cmath>
#include <cstdint>

class QGraphicsScene;
class QPainter;
class QWidget;

namespace Vesk {

class World;

// A length already in the kernel's integer, scaled as QSize * qreal scales the size of Qt's GL
// drawable: to nearest, halves up (qRound), saturated. Truncating first keeps every value at
// ratio 1 what it was, and for a whole widget size gives exactly the drawable's length.
inline std::int32_t toDevicePixels(std::int32_t length, qreal ratio)
{
    if (ratio == 1)
        return length;
    return toInt32(std::floor(double(length) * ratio + 0.5));
}

// A rectangle's size as the kernel takes it: each length truncated toward zero to the kernel's
// integer, then scaled by the ratio.
inline QSize toDevicePixels(const QRectF &rect, qreal ratio)
{
    return QSize(toDevicePixels(toInt32(rect.width()), ratio), toDevicePixels(toInt32(rect.height()), ratio));
}

// 1 for no widget.
qreal widgetRatio(const QWidget *widget);
// The same for an input record, without Qt's walk to the window on every pointer event: the
// ratio of a widget a world was painted through is remembered from that paint until its
// screen, window or native handle changes or it goes; any other widget's is read.
qreal inputRatio(const QWidget *widget);
// Of the first view's viewport; 1 when the scene is in no view, or there is no scene.
qreal sceneViewRatio(const QGraphicsScene *scene);
// Of the painting widget, else of the painter's device, else 1.
qreal paintRatio(const QPainter *painter, const QWidget *widget);

// The size that the world's diWinResize gives the kernel now: its rectangle's size in device
// pixels of its scene's first view.
QSize kernelWindowSize(const World *world);
// What the world last gave the kernel; forgotten when the world goes.
void noteKernelWindowSize(const World *world, const QSize &size);
void forgetKernelWindowSize(const World *world);

// Called as the world is painted through a widget: resizes the kernel again when the ratio no
// longer gives the size that the world last gave it, and from then on watches that widget for
// a change of screen, after which the worlds shown there follow at once. Remembers the
// widget's ratio, paintRatio's for it, for inputRatio.
void followRatio(const World *world, QWidget *paintingWidget, qreal paintingRatio);

} // namespace Vesk
