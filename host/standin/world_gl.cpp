// The stand-in kernel's drawing; called only while a GL context is current. The real kernel draws straight
// into whatever GL context is current, in the middle of Qt's painting; so does this, saving and restoring
// every piece of GL state it touches so that Qt's paint engine finds its own state unchanged.
#include <epoxy/gl.h>

#include "state_p.h"

#include <algorithm>
#include <cmath>

namespace {

GLint savedProgram = 0;
bool saved = false;

void hueColor(const QByteArray &environment, float shade)
{
    // A colour per document, so two views of two documents are told apart.
    const unsigned hash = qHash(environment);
    const float r = 0.25f + 0.5f * ((hash >> 0) & 0xff) / 255.0f;
    const float g = 0.25f + 0.5f * ((hash >> 8) & 0xff) / 255.0f;
    const float b = 0.35f + 0.5f * ((hash >> 16) & 0xff) / 255.0f;
    glColor3f(r * shade, g * shade, b * shade);
}

} // namespace

namespace Standin {
namespace Internal {

void beginWorldPaint()
{
    glGetIntegerv(GL_CURRENT_PROGRAM, &savedProgram);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    saved = true;
}

void endWorldPaint()
{
    if (!saved)
        return;
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
    glUseProgram(static_cast<GLuint>(savedProgram));
    saved = false;
}

void drawWorld(const QSize &size, const QByteArray &environment)
{
    if (!saved || size.width() <= 0 || size.height() <= 0)
        return;
    GLint viewport[4] = { 0, 0, 0, 0 };
    glGetIntegerv(GL_VIEWPORT, viewport);

    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    // Window coordinates, y down, over the whole viewport; the world fills 0,0 .. w,h.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, viewport[2], viewport[3], 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    const float w = float(size.width());
    const float h = float(size.height());
    // World units to window pixels: at home, with zoom 1, they are the same.
    const View v = view(environment);
    const QPoint pan = v.origin - v.home;
    const double zoom = v.zoom;
    const auto toPixelX = [&](double worldX) { return float(pan.x() + zoom * worldX); };
    const auto toPixelY = [&](double worldY) { return float(pan.y() + zoom * worldY); };

    // Sky-to-ground gradient, fixed to the window.
    glBegin(GL_QUADS);
    hueColor(environment, 1.0f);
    glVertex2f(0, 0);
    glVertex2f(w, 0);
    hueColor(environment, 0.35f);
    glVertex2f(w, h);
    glVertex2f(0, h);
    glEnd();

    // A grid every 40 world units, on whole pixels, over the whole window.
    const double spacing = 40 * zoom;
    glColor3f(0.9f, 0.9f, 0.9f);
    glBegin(GL_LINES);
    for (double k = std::ceil(-pan.x() / spacing); toPixelX(40 * k) <= w; ++k) {
        const float x = std::floor(toPixelX(40 * k)) + 0.5f;
        glVertex2f(x, 0);
        glVertex2f(x, h);
    }
    for (double k = std::ceil(-pan.y() / spacing); toPixelY(40 * k) <= h; ++k) {
        const float y = std::floor(toPixelY(40 * k)) + 0.5f;
        glVertex2f(0, y);
        glVertex2f(w, y);
    }
    glEnd();

    // An orange disc on the world point in the middle of the window at home.
    const float cx = toPixelX(w / 2), cy = toPixelY(h / 2);
    const float r = float(zoom * std::min(w, h) / 4);
    glColor3f(1.0f, 0.55f, 0.1f);
    glBegin(GL_TRIANGLE_FAN);
    glVertex2f(cx, cy);
    for (int i = 0; i <= 64; ++i) {
        const float a = float(i) * 6.2831853f / 64;
        glVertex2f(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    glEnd();

    // Markers: magenta squares of 9 by 9 pixels whatever the zoom, centred on their pixel.
    glColor3f(1.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    for (const QPointF &m : v.markers) {
        const float x = std::floor(toPixelX(m.x()));
        const float y = std::floor(toPixelY(m.y()));
        glVertex2f(x - 4, y - 4);
        glVertex2f(x + 5, y - 4);
        glVertex2f(x + 5, y + 5);
        glVertex2f(x - 4, y + 5);
    }
    glEnd();
}

} // namespace Internal
} // namespace Standin
