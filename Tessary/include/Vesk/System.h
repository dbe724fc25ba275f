#pragma once

/// \file
/// Vesk::System, the owner of the ground buffers and runner of the paint passes.

#include "Vesk/Global.h"

// Qt's "signals" keyword would rename boost::signals2's namespace; keep them apart however
// the including code is set up.
#pragma push_macro("signals")
#undef signals
#include <boost/signals2/signal.hpp>
#pragma pop_macro("signals")

#include <cstdint>

class QGLFramebufferObject;
class QPainter;
class QRect;

namespace Vesk {

class Device;

/// The process-wide owner of the ground buffers and runner of the paint bracket and the
/// ground passes.
///
/// The ground buffers are one set for the whole process, shared by every view: a background
/// and a foreground framebuffer object, a colour and a depth texture attached to the
/// background one, and two display-kernel buffer regions (colour and depth). The host builds
/// them with init(), rebuilds them with resizeGroundBuffer() when its largest view outgrows
/// them, and releases them with exit(). Around each repaint of a view it calls enterPaint()
/// and leavePaint(); between the two, an active Scene runs the background and foreground
/// passes.
///
/// Obtain the object with instance(). Apart from instance() and the two signals, every member
/// belongs to the thread that owns the current GL context (in practice the GUI thread) and
/// takes no lock. Nothing is reported: there are no messages and no error codes, and no GL
/// error is read.
class TESSARY_EXPORT System
{
public:
    /// Returns the one System of the process, constructing it on the first call.
    ///
    /// Any thread may call it, also concurrently for the first time; every call returns the
    /// same pointer, never null. The object is not the caller's: it is destroyed when the
    /// library is unloaded, and its destructor releases nothing (call exit() before).
    static System *instance();

    /// Constructs a System whose signals have no slots and which holds nothing.
    ///
    /// Use instance(): a Scene runs its passes through that object, not through others.
    System();

    /// Destroys the two signals, disconnecting their slots. Releases no GL object and no
    /// buffer region: what exit() did not release is abandoned.
    ~System();
    System(const System &) = delete;
    System &operator=(const System &) = delete;

    /// A signal for the host's own use; the library neither connects to it nor emits it, and
    /// creating a Device does not emit it. Connecting and emitting are thread-safe.
    boost::signals2::signal<void(Vesk::Device *)> deviceCreated;
    /// A signal for the host's own use; the library neither connects to it nor emits it, and
    /// destroying a Device does not emit it. Connecting and emitting are thread-safe.
    boost::signals2::signal<void(Vesk::Device *)> deviceDestroyed;

    /// Builds the ground buffers at the primary screen's size in device pixels and the two
    /// buffer regions; returns 0 in every case.
    ///
    /// The size is the screen's \c geometry() size times its \c devicePixelRatio(), rounded
    /// to nearest as Qt sizes a window's GL drawable. A host whose screens differ in size or
    /// ratio rebuilds with resizeGroundBuffer() at the largest device size among them.
    ///
    /// Call it once at start, with a Device's GL context current (makeContextCurrent()), before
    /// the first repaint. It builds two framebuffer objects of the graphics engine and, while
    /// the kernel's \c VgAntiAliasLevel is below 2, a colour texture (RGBA8) and a depth
    /// texture (24 bits) attached to the background buffer, leaving the depth texture bound to
    /// \c GL_TEXTURE_2D. When the kernel offers buffer regions (\c glNewBufferRegion is not
    /// null) it creates a colour and then a depth region, with or without framebuffer objects.
    /// It also clears the pass-reset flag of the passes.
    ///
    /// Without framebuffer-object support no buffer and no texture is built. Called while no
    /// GL context is current, it makes no GL call and builds nothing: every handle stays 0.
    /// Called again without exit(), it abandons what the earlier call built.
    int init();

    /// Replaces the framebuffer objects and the textures by new ones of \a width by \a height
    /// device pixels (a widget's size times its \c devicePixelRatioF()).
    ///
    /// Call it with a Device's GL context current when the largest view's size changes beyond
    /// what the buffers hold; the values are passed on unchecked and not compared with the
    /// current size, and each call rebuilds. The old objects are deleted first, so pointers
    /// and names fetched earlier are invalid afterwards. The buffer regions and the pass-reset
    /// flag are kept. It may run before init(), and then builds the buffers without regions.
    ///
    /// Called while no GL context is current, it makes no GL call and builds nothing:
    /// background(), foreground() and both texture names read null and 0 afterwards.
    void resizeGroundBuffer(int width, int height);

    /// Releases everything the System holds and clears the pass-reset flag; returns 0 in every
    /// case.
    ///
    /// Call it at stop with a Device's GL context current (the context of init(), or one that
    /// shares with it), before deleting the scenes and the Devices. It deletes the two
    /// textures, the two framebuffer objects and then the two buffer regions, each only if it
    /// is held. Calling it twice, or before init(), releases nothing more. init() may follow.
    ///
    /// Called while no GL context is current, it makes no GL call: it clears its members and
    /// abandons what it cannot release (the GL textures and the buffer regions).
    int exit();

    /// Returns the background framebuffer object, or null when none is built.
    ///
    /// The object stays owned by the System and is valid until the next resizeGroundBuffer()
    /// or exit(); do not delete it. Its textures are backgroundColorTexture() and
    /// backgroundDepthTexture().
    QGLFramebufferObject *background() const;
    /// Returns the foreground framebuffer object, or null when none is built.
    ///
    /// The object stays owned by the System and is valid until the next resizeGroundBuffer()
    /// or exit(); do not delete it. It has no texture of its own.
    QGLFramebufferObject *foreground() const;
    /// Returns the GL name of the background buffer's colour texture, or 0.
    ///
    /// 0 before init(), without framebuffer objects and when \c VgAntiAliasLevel was 2 or more
    /// at the last build. The texture belongs to the GL context current at that build and its
    /// share group, stays owned by the System, and is valid until the next
    /// resizeGroundBuffer() or exit().
    unsigned int backgroundColorTexture() const;
    /// Returns the GL name of the background buffer's depth texture, or 0; as
    /// backgroundColorTexture().
    unsigned int backgroundDepthTexture() const;
    /// Returns the handle of the kernel's colour buffer region (kind 1), or 0 when the kernel
    /// offers no buffer regions. Owned by the System; kept by resizeGroundBuffer(), released by
    /// exit().
    unsigned int colorBufferHandle() const;
    /// Returns the handle of the kernel's depth buffer region (kind 2), or 0; as
    /// colorBufferHandle().
    unsigned int depthBufferHandle() const;

    /// Opens the paint bracket of a repaint of \a rect: the kernel's update of that rectangle
    /// (\c diEnterUpdate), then double buffering on (\c diDblBufferSwitch(1, 1)).
    ///
    /// Call it at the start of each repaint of a view, from the view's \c paintEvent(), after
    /// making the view's Device current with makeContextCurrent() and before Qt paints the
    /// scene; close it with leavePaint() with the same rectangle. The rectangle is passed as
    /// \c QRect gives it, in the host's unit: the kernel takes device pixels, so a host converts
    /// a paint event's rectangle with its viewport's \c devicePixelRatioF() before calling.
    /// Nothing checks that brackets pair or nest.
    void enterPaint(const QRect &rect);
    /// Closes the paint bracket opened by enterPaint(): double buffering off
    /// (\c diDblBufferSwitch(0, 0)), then the end of the kernel's update of \a rect
    /// (\c diLeaveUpdate).
    ///
    /// Call it after Qt has painted the scene, with the same contexts current.
    void leavePaint(const QRect &rect);

    /// The background pass, which an active Scene runs from its background drawing, before
    /// the items and the world are painted; hosts do not call it themselves.
    ///
    /// It reads the kernel's pass-reset word and keeps it; when the word is non-zero it
    /// restores the kernel's mapping (\c ddRestoreMapping), unbinds the GL shader program and
    /// sets \c VgDspShdrActiveId to 0. Then it turns the kernel's echo off inside its own
    /// \c diEnterEcho / \c diLeaveEcho pair. \a painter and \a rect are not used. It runs
    /// during the view's repaint, with the view's GL and kernel contexts current.
    void drawBackground(QPainter *painter, const QRect &rect);
    /// The foreground pass, which an active Scene runs from its foreground drawing, after the
    /// items are painted; hosts do not call it themselves.
    ///
    /// When the last background pass found the pass-reset word non-zero, it unbinds the GL
    /// shader program, sets \c VgDspShdrActiveId to 0 and sets the kernel's pixel mapping
    /// (\c ddSetPixelMapping(1, 0)); the word is not read again. Then it resumes the kernel's
    /// echo inside its own \c diEnterEcho / \c diLeaveEcho pair. \a painter and \a rect are not
    /// used. It runs during the view's repaint, with the view's GL and kernel contexts current.
    void drawForeground(QPainter *painter, const QRect &rect);

private:
    void buildGroundBuffers(int width, int height);

    std::int32_t passReset = 0;
    QGLFramebufferObject *backgroundBuffer = nullptr;
    QGLFramebufferObject *foregroundBuffer = nullptr;
    unsigned int colorTexture = 0;
    unsigned int depthTexture = 0;
    unsigned int colorRegion = 0;
    unsigned int depthRegion = 0;
};

} // namespace Vesk
