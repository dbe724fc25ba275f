#pragma once

#include "Vesk/Global.h"

#include "KoGe/PaintbufferObject.h"

namespace KoDi { class Context; }

namespace Vesk {

// The GL widget of a viewport. Owns one display-kernel context, created while the widget's
// GL context is current and always made current right after it.
class TESSARY_EXPORT Device : public KoGe::PaintbufferObject
{
public:
    // Shares the kernel context of shareWidget when that widget is itself a Device.
    explicit Device(const QGLFormat &format = QGLFormat::defaultFormat(), QWidget *parent = nullptr,
                    const QGLWidget *shareWidget = nullptr);
    ~Device() override;

    KoDi::Context *getDiContext() const;

    // The widget's GL context, then the kernel context, on the calling thread.
    void makeContextCurrent();

    // Automatic buffer swapping alone.
    void setPresentEnabled(bool on);
    // Automatic buffer swapping and Qt's widget updates together. Hides
    // QWidget::setUpdatesEnabled: through a QWidget pointer only Qt's part runs.
    void setUpdatesEnabled(bool on);

protected:
    bool event(QEvent *e) override;

private:
    Q_DISABLE_COPY(Device)

    KoDi::Context *diContext = nullptr;
};

} // namespace Vesk
