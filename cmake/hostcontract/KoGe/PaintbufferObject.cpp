// What Tessary needs of KoGe/PaintbufferObject.h. The "//|" lines are that header as the
// integration guide gives it; each TESSARY_NEED row names, after "//", the declaration its
// checks stand for.
// clang-format off
#include "../Need.h"

#include <KoGe/PaintbufferObject.h>

//| #pragma once
//|
//| #include "HostGlobal.h"
//|
//| #include <QtOpenGL/QGLWidget>
//|
//| namespace KoGe {
//|
//| // The graphics engine's GL widget base, which supplies its own paint engine. Vesk::Device
//| // derives from it and tells Devices apart with dynamic_cast: its type information is
//| // exported with the class.
#if TESSARY_NEED(1) // class KoGe::PaintbufferObject : public QGLWidget;
//| class HOST_EXPORT PaintbufferObject : public QGLWidget
static_assert(std::is_base_of<QGLWidget, KoGe::PaintbufferObject>::value
        && std::is_convertible<KoGe::PaintbufferObject *, QGLWidget *>::value,
    "KoGe::PaintbufferObject is a public QGLWidget");
#endif
//| {
//| public:
#if TESSARY_NEED(2) // KoGe::PaintbufferObject::PaintbufferObject(const QGLFormat &format, QWidget *parent, const QGLWidget *shareWidget);
//|     PaintbufferObject(const QGLFormat &format, QWidget *parent, const QGLWidget *shareWidget);
// As the Device constructs its base.
struct TessaryNeedDerivedDevice2 : KoGe::PaintbufferObject
{
    TessaryNeedDerivedDevice2(const QGLFormat &format, QWidget *parent, const QGLWidget *shareWidget)
        : KoGe::PaintbufferObject(format, parent, shareWidget)
    {
    }
};
#endif
//|     ~PaintbufferObject() override;
//|
//| protected:
#if TESSARY_NEED(3) // bool KoGe::PaintbufferObject::event(QEvent *e);  // public or protected
//|     bool event(QEvent *e) override;
// As the Device's own event() passes events on.
struct TessaryNeedDerivedDevice3 : KoGe::PaintbufferObject
{
    bool passOn(QEvent *e) { return KoGe::PaintbufferObject::event(e); }
};
#endif
//| };
//|
//| } // namespace KoGe
