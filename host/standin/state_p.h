#pragma once

#include "Standin.h"

#include <QtCore/QString>

namespace Standin {
namespace Internal {

// Appends one journal line (when the journal is on) and throws if a fault is armed.
void call(const char *entry, const QString &arguments = QString());
// Throws if a fault is armed for the entry; journals nothing.
void checkFault(const char *entry);

QString args(std::int32_t a, std::int32_t b);
QString args(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);

// Drawing of the world, in world_gl.cpp (the only file that speaks GL through epoxy).
void beginWorldPaint();
void drawWorld(const QSize &size, const QByteArray &environment);
void endWorldPaint();

// When the environment has a view and is the current one: publishes the view's origin.
void publishViewOrigin(const QByteArray &environment);

void resetDocuments();
void resetViews();
void resetContexts();
void resetGraphics();

} // namespace Internal
} // namespace Standin
