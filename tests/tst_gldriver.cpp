// The GL driver a run of the suites is under, as Mesa reports it. Each configuration of the
// driver matrix names itself in TESSARY_GL_DRIVER; a setting Mesa ignored or a fallback to
// the default driver must stop that configuration's suites, not leave them passing on llvmpipe.
#include "Vesk/Device.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>
#include <QtOpenGL/QGLFramebufferObject>
#include <QtTest>

#include <memory>

namespace {

constexpr GLenum kRenderer = 0x1F01;
constexpr GLenum kVersion = 0x1F02;
constexpr GLenum kExtensions = 0x1F03;

// What each configuration gives, written out. The version is the leading "major.minor" of
// GL_VERSION, empty where it is the driver's own. Without the ARB extension Mesa offers no
// GL 3.0, whose core framebuffer objects would make the EXT path moot: 2.1 there as well.
struct Expected
{
    const char *configuration;
    const char *renderer;
    const char *version;
    bool arbFramebufferObject;
    bool extFramebufferObject;
};

// One row per configuration, its columns aligned.
// clang-format off
constexpr Expected kExpected[] = {
    { "llvmpipe", "llvmpipe", "",    true,  true },
    { "softpipe", "softpipe", "",    true,  true },
    { "gl21",     "llvmpipe", "2.1", true,  true },
    { "extfbo",   "llvmpipe", "2.1", false, true },
};
// clang-format on

QByteArray glString(GLenum name)
{
    return QByteArray(
        reinterpret_cast<const char *>(QOpenGLContext::currentContext()->functions()->glGetString(name)));
}

} // namespace

class tst_GlDriver : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void configurationInForce();

private:
    std::unique_ptr<Vesk::Device> m_device;
};

void tst_GlDriver::initTestCase()
{
    m_device.reset(new Vesk::Device);
    m_device->makeCurrent();
    QVERIFY(QOpenGLContext::currentContext());
}

void tst_GlDriver::configurationInForce()
{
    const QByteArray configuration = qgetenv("TESSARY_GL_DRIVER");
    const Expected *expected = nullptr;
    for (const Expected &row : kExpected) {
        if (configuration == row.configuration)
            expected = &row;
    }
    QVERIFY2(expected, qPrintable("no configuration named '" + configuration + "' (TESSARY_GL_DRIVER)"));

    const QByteArray renderer = glString(kRenderer);
    const QByteArray version = glString(kVersion);
    // A compatibility context lists its extensions in one string.
    const QList<QByteArray> extensions = glString(kExtensions).split(' ');
    qInfo("%s: GL_RENDERER %s, GL_VERSION %s", configuration.constData(), renderer.constData(),
        version.constData());

    QVERIFY2(renderer.contains(expected->renderer), renderer.constData());
    if (*expected->version)
        QVERIFY2(version.startsWith(QByteArray(expected->version) + ' '), version.constData());
    QCOMPARE(extensions.contains("GL_ARB_framebuffer_object"), expected->arbFramebufferObject);
    QCOMPARE(extensions.contains("GL_EXT_framebuffer_object"), expected->extFramebufferObject);
    // Every configuration keeps framebuffer objects, by one extension or the other.
    QVERIFY(QGLFramebufferObject::hasOpenGLFramebufferObjects());
}

QTEST_MAIN(tst_GlDriver)
#include "tst_gldriver.moc"
