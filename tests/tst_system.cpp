#include "Vesk/Device.h"
#include "Vesk/System.h"

#include "KoDi/Kernel.h"
#include "Standin.h"
#include "glcalls.h"

#include <QtCore/QProcess>
#include <QtGui/QGuiApplication>
#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>
#include <QtGui/QOpenGLShaderProgram>
#include <QtGui/QScreen>
#include <QtGui/qopengl.h>
#include <QtOpenGL/QGLFramebufferObject>
#include <QtTest>

#if defined(__linux__)
#include <xcb/xcb.h>
#endif

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace {

// GL's values, written out: the test must not share a header's idea of them with the code.
constexpr GLenum kTexture2D = 0x0DE1;
constexpr GLenum kTextureBinding2D = 0x8069;
constexpr GLenum kMagFilter = 0x2800;
constexpr GLenum kMinFilter = 0x2801;
constexpr GLenum kWrapS = 0x2802;
constexpr GLenum kWrapT = 0x2803;
constexpr GLenum kCompareMode = 0x884C;
constexpr GLenum kDepthTextureMode = 0x884B;
constexpr GLenum kTextureWidth = 0x1000;
constexpr GLenum kTextureHeight = 0x1001;
constexpr GLenum kTextureInternalFormat = 0x1003;
constexpr GLint kNearest = 0x2600;
constexpr GLint kRepeat = 0x2901;
constexpr GLint kClampToBorder = 0x812D;
constexpr GLint kLuminance = 0x1909;
constexpr GLint kRgba8 = 0x8058;
constexpr GLint kDepthComponent24 = 0x81A6;
constexpr GLenum kFramebuffer = 0x8D40;
constexpr GLenum kColorAttachment0 = 0x8CE0;
constexpr GLenum kDepthAttachment = 0x8D00;
constexpr GLenum kAttachmentObjectType = 0x8CD0;
constexpr GLenum kAttachmentObjectName = 0x8CD1;
constexpr GLint kTextureObject = 0x1702;
constexpr GLint kNone = 0;
constexpr GLenum kFramebufferComplete = 0x8CD5;
constexpr GLenum kCurrentProgram = 0x8B8D;
constexpr GLenum kFramebufferBinding = 0x8CA6;

// These lists are compared whole and in order, so a missing, extra or swapped kernel call fails a
// test. A background reset adds ddRestoreMapping() between the read of the display variables and
// the echo bracket.
const QStringList kBackgroundPlain
    = { "LuDispPriVars::get(null)", "diEnterEcho()", "diEchoOff()", "diLeaveEcho()" };
const QStringList kBackgroundReset
    = { "LuDispPriVars::get(null)", "ddRestoreMapping()", "diEnterEcho()", "diEchoOff()", "diLeaveEcho()" };
// The foreground lists hold no LuDispPriVars::get: that pass takes its reset decision from the
// background pass before it and does not read the word again.
const QStringList kForegroundPlain = { "diEnterEcho()", "diEchoResume()", "diLeaveEcho()" };
const QStringList kForegroundReset
    = { "ddSetPixelMapping(1,0)", "diEnterEcho()", "diEchoResume()", "diLeaveEcho()" };

// Needs a context current on this thread, as currentContext() is null without one. Tests that call
// doneCurrent() therefore call makeCurrent() before they ask GL anything.
QOpenGLFunctions *gl()
{
    return QOpenGLContext::currentContext()->functions();
}

// Leaves the texture bound, so a check of the binding left by System has to come before a call to
// this. GL writes nothing when it rejects a query, and value then stays -1, which none of the
// expected parameters equals.
GLint texParameter(GLuint texture, GLenum pname)
{
    GLint value = -1;
    gl()->glBindTexture(kTexture2D, texture);
    gl()->glGetTexParameteriv(kTexture2D, pname, &value);
    return value;
}

// Called as a plain GL function because QOpenGLFunctions covers the OpenGL ES 2.0 set, which has
// no level query. It reads level 0, the one level these textures are given, and leaves the texture
// bound.
GLint texLevelParameter(GLuint texture, GLenum pname)
{
    GLint value = -1;
    gl()->glBindTexture(kTexture2D, texture);
    glGetTexLevelParameteriv(kTexture2D, 0, pname, &value);
    return value;
}

struct Attachment
{
    GLint type = -1;
    GLint name = -1;
};

// Binds the buffer to ask about it and releases it afterwards, so the caller's framebuffer binding
// is lost: read boundFramebuffer() first if it matters. With nothing attached there is no object
// to name, so the second query is skipped and name stays -1.
Attachment attachment(QGLFramebufferObject *fbo, GLenum point)
{
    Attachment a;
    fbo->bind();
    gl()->glGetFramebufferAttachmentParameteriv(kFramebuffer, point, kAttachmentObjectType, &a.type);
    if (a.type != kNone)
        gl()->glGetFramebufferAttachmentParameteriv(kFramebuffer, point, kAttachmentObjectName, &a.name);
    fbo->release();
    return a;
}

// Asks GL for the state as it is now. Qt's isValid() reports what was found when the buffer was
// built, which says nothing about textures attached later.
GLenum status(QGLFramebufferObject *fbo)
{
    fbo->bind();
    const GLenum s = gl()->glCheckFramebufferStatus(kFramebuffer);
    fbo->release();
    return s;
}

GLint boundTexture()
{
    GLint name = -1;
    gl()->glGetIntegerv(kTextureBinding2D, &name);
    return name;
}

GLint boundFramebuffer()
{
    GLint name = -1;
    gl()->glGetIntegerv(kFramebufferBinding, &name);
    return name;
}

GLint currentProgram()
{
    GLint program = -1;
    gl()->glGetIntegerv(kCurrentProgram, &program);
    return program;
}

// Texture and framebuffer names GL holds. Mesa hands out small names, so the low range
// covers every object of this test.
struct Census
{
    int textures = 0;
    int framebuffers = 0;
};

// Meant for differences: a test counts before and after a call, and objects that have nothing to
// do with the call cancel out. glIsTexture and glIsFramebuffer answer true only once a name has
// been bound, so a name that was merely generated is not counted.
Census census()
{
    Census c;
    // Without framebuffer objects WGL has no glIsFramebuffer to call (GLX answers false).
    const bool framebuffers = gl()->hasOpenGLFeature(QOpenGLFunctions::Framebuffers);
    for (GLuint name = 1; name <= 1024; ++name) {
        c.textures += gl()->glIsTexture(name) ? 1 : 0;
        c.framebuffers += framebuffers && gl()->glIsFramebuffer(name) ? 1 : 0;
    }
    return c;
}

QSize screenSize()
{
    return QGuiApplication::primaryScreen()->geometry().size();
}

// GL can hold several error flags and glGetError hands back one per call, hence the loop until it
// reads 0. Resizes to empty or negative sizes may leave errors behind, and textureParameters
// expects to find none, so cleanup() drains them between tests.
void drainGlErrors()
{
    while (gl()->glGetError() != 0) { }
}

// Runs one test function of this executable in a child process with `env` added.
void runInChild(const char *function, const QProcessEnvironment &env)
{
    QProcess child;
    QProcessEnvironment childEnv = QProcessEnvironment::systemEnvironment();
    // Inserting over the inherited environment lets env win where both have a name, while DISPLAY,
    // library paths and the like still reach the child.
    childEnv.insert(env);
    child.setProcessEnvironment(childEnv);
    // One readAll() then returns standard output and standard error together, and a failing child
    // explains itself in the parent's message.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), { QString::fromLatin1(function) });
    // The limit is 120 seconds. A QVERIFY in this helper returns from the helper only, so callers
    // make this their last step.
    QVERIFY(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
    // An exit code of 0 is not enough, because a child whose slot skipped itself also exits with
    // 0. The PASS line for this very function shows that its checks really ran.
    QVERIFY2(output.contains(QByteArray("PASS   : tst_System::") + function + "()"), output.constData());
}

#if defined(__linux__)
// The work area of the X root window, as a desktop's window manager announces it with a panel
// on the screen: set for this object's life, then put back as it was.
class RootWorkArea
{
public:
    // Each early return leaves m_atom at XCB_NONE, which is how isOpen() reports failure.
    // xcb_connect returns a connection object even when it fails, so the destructor disconnects in
    // that case too.
    RootWorkArea()
    {
        int screenNumber = 0;
        m_connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(m_connection))
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        // Walks to the default screen, since xcb has only an iterator for this. With screenNumber
        // 1 and two roots it steps once and stops at the second; if the list runs out first, rem
        // is 0 and the object stays closed.
        for (; it.rem && screenNumber > 0; --screenNumber)
            xcb_screen_next(&it);
        if (!it.rem)
            return;
        m_root = it.data->root;
        m_rootSize = QSize(it.data->width_in_pixels, it.data->height_in_pixels);
        const char name[] = "_NET_WORKAREA";
        // The length leaves out the terminating zero, 13 of 14 bytes. The 0 before it means that
        // the atom is created if the server lacks it, so this also works on a bare X server where
        // no window manager has named it.
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, sizeof name - 1, name), nullptr);
        if (!atom)
            return;
        m_atom = atom->atom;
        std::free(atom);
        // The 1024 counts 32-bit units, so up to 4096 bytes of the old value are fetched. Any type
        // is accepted because the value is only kept to be written back unchanged.
        xcb_get_property_reply_t *old = xcb_get_property_reply(m_connection,
            xcb_get_property(m_connection, 0, m_root, m_atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
        // A reply of type none means that the property did not exist. m_oldType then stays
        // XCB_NONE and the destructor deletes the property instead of restoring it.
        if (old && old->type != XCB_NONE) {
            m_oldType = old->type;
            m_oldFormat = old->format;
            // xcb reports the length in bytes but xcb_change_property takes a count of elements.
            // Four 32-bit values are 16 bytes, and 16 / (32 / 8) gives 4. The format of an
            // existing property is 8, 16 or 32, so the divisor is not zero.
            m_oldLength = xcb_get_property_value_length(old) / (old->format / 8);
            // This constructor copies the bytes, which is needed because they belong to the reply
            // that is freed just below.
            m_old = QByteArray(
                static_cast<const char *>(xcb_get_property_value(old)), xcb_get_property_value_length(old));
        }
        std::free(old);
    }
    ~RootWorkArea()
    {
        // Without a set() nothing was changed and nothing is put back. The round trip makes sure
        // the server has handled the restore before the connection closes.
        if (m_set) {
            if (m_oldType != XCB_NONE)
                xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, m_atom, m_oldType,
                    m_oldFormat, m_oldLength, m_old.constData());
            else
                xcb_delete_property(m_connection, m_root, m_atom);
            roundTrip();
        }
        xcb_disconnect(m_connection);
    }
    RootWorkArea(const RootWorkArea &) = delete;
    RootWorkArea &operator=(const RootWorkArea &) = delete;

    // Callers must check this before set(): only an open object has a root window and an atom to
    // write to.
    bool isOpen() const { return m_atom != XCB_NONE; }
    QSize rootSize() const { return m_rootSize; }

    // Returns once the server has it, so that a client started next sees it.
    void set(const QRect &area)
    {
        // The property is four cardinals in the order x, y, width, height. On a 1280x1024 root
        // with a 40-pixel panel along the top they are 0, 40, 1280, 984. Format 32 makes xcb read
        // the array as 32-bit items, hence the fixed-width type.
        const std::uint32_t values[4] = { std::uint32_t(area.x()), std::uint32_t(area.y()),
            std::uint32_t(area.width()), std::uint32_t(area.height()) };
        xcb_change_property(
            m_connection, XCB_PROP_MODE_REPLACE, m_root, m_atom, XCB_ATOM_CARDINAL, 32, 4, values);
        m_set = true;
        roundTrip();
    }

private:
    // xcb only queues a request such as a property change, and the server sends no reply to it.
    // Requests of one connection are handled in order, so the reply to this unrelated query proves
    // that the earlier ones are done. The reply is allocated with malloc and has to be freed.
    void roundTrip()
    {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_atom_t m_atom = XCB_NONE;
    QSize m_rootSize;
    bool m_set = false;
    // The value found at construction, written back by the destructor. XCB_NONE as the type stands
    // for a property that was absent, and m_oldLength counts elements of m_oldFormat bits, not
    // bytes.
    xcb_atom_t m_oldType = XCB_NONE;
    std::uint8_t m_oldFormat = 0;
    std::uint32_t m_oldLength = 0;
    QByteArray m_old;
};
#endif

// Messages from Qt or the library while one is installed.
QStringList *loggedMessages = nullptr;
// A Qt message handler is a plain function pointer and can carry no state of its own, which is why
// the target list is a global. While that is null, messages are dropped.
void logMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (loggedMessages)
        loggedMessages->append(message);
}

} // namespace

// Qt Test runs the private slots in the order they are declared, calls init() and cleanup() around
// each test, and feeds a slot from the one with the same name plus _data. Helpers belong outside
// the slots section. The slots marked as child processes skip themselves in a normal run, because
// their environment variable is not set there.
class tst_System : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // First: no other test may have made the object yet.
    void instanceFirstCalledFromManyThreads();
    void constructedInUsedStorage();

    void initCalls_data();
    void initCalls();
    void secondInitAbandons_data();
    void secondInitAbandons();
    void antiAliasLevel_data();
    void antiAliasLevel();
    void textureParameters_data();
    void textureParameters();
    void groundBuffersSpanWorkArea();
    void withWorkArea(); // the child process of the test above
    void resizeReplacesGroundBuffers_data();
    void resizeReplacesGroundBuffers();
    void resizeAtHighLevelDropsTextures();
    void resizeBeforeInit();
    void exitReleasesInOrder();
    void exitTwiceReleasesOnce();
    void paintBracket_data();
    void paintBracket();
    void passes_data();
    void passes();
    void passResetStepOrder();
    void foregroundAfterRebuild_data();
    void foregroundAfterRebuild();
    void framebufferObjectsUnsupported();
    void withoutFramebufferObjects(); // the child process of the test above
    void noCurrentContext();
    void withoutCurrentContext(); // the child process of the test above

private:
    static void checkHoldsNothing(Vesk::System *system);

    // Members are destroyed in reverse order, so the shader program goes before the device whose
    // context it was made in.
    std::unique_ptr<Vesk::Device> m_device;
    std::unique_ptr<QOpenGLShaderProgram> m_program;
};

// Eight threads wait on one flag so that their calls to instance() fall as close together as
// possible, which gives a race in the first construction a chance to show. Each must get the same
// address as a later call from the main thread.
void tst_System::instanceFirstCalledFromManyThreads()
{
    std::atomic<bool> go { false };
    std::vector<Vesk::System *> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // The index is captured by value because the loop goes on changing it. Each thread writes
        // its own element, so the vector needs no lock, and it was sized beforehand so that its
        // elements do not move.
        threads.emplace_back([&go, &seen, i] {
            while (!go.load())
                std::this_thread::yield();
            seen[i] = Vesk::System::instance();
        });
    }
    go = true;
    // Joining makes the threads' writes visible here; seen must not be read before this.
    for (std::thread &t : threads)
        t.join();

    Vesk::System *system = Vesk::System::instance();
    QVERIFY(system);
    QCOMPARE(Vesk::System::instance(), system);
    for (Vesk::System *s : seen)
        QCOMPARE(s, system);

    checkHoldsNothing(system);
}

// The instance is zero-initialised storage before its constructor runs, which would hide a
// member the constructor leaves as it finds it; storage that held something else shows it.
void tst_System::constructedInUsedStorage()
{
    // The fill is a non-zero pattern, so a pointer or handle that the constructor forgets reads as
    // non-null or non-zero and fails the checks. alignas is needed because a char array alone
    // promises no more than byte alignment.
    alignas(Vesk::System) unsigned char storage[sizeof(Vesk::System)];
    std::memset(storage, 0xA5, sizeof storage);
    // Written without parentheses on purpose to keep: with a defaulted constructor, System() would
    // zero the storage first and wipe out the pattern this test depends on.
    Vesk::System *system = new (storage) Vesk::System;
    QVERIFY(system != Vesk::System::instance());

    checkHoldsNothing(system);

    // Placement new has no matching delete here, and the char array runs no destructor when it
    // goes out of scope, so the object is ended by hand.
    system->~System();
}

// Never initialised: the accessors read null and 0, and exit has nothing to release and
// calls nothing, in GL or in the kernel.
void tst_System::checkHoldsNothing(Vesk::System *system)
{
    // Shared by the two tests above for an object on which init() has not been called. A failing
    // comparison returns from here only, so both callers keep to simple steps afterwards.
    QCOMPARE(system->background(), nullptr);
    QCOMPARE(system->foreground(), nullptr);
    QCOMPARE(system->backgroundColorTexture(), 0u);
    QCOMPARE(system->backgroundDepthTexture(), 0u);
    QCOMPARE(system->colorBufferHandle(), 0u);
    QCOMPARE(system->depthBufferHandle(), 0u);

    Standin::clearJournal();
    GlCalls::start();
    const int result = system->exit();
    // The recorded calls are copied and recording is stopped before the first comparison. A
    // failing QCOMPARE returns at once, and would otherwise leave recording on for the tests that
    // follow.
    const QStringList glCalls = GlCalls::calls(false);
    GlCalls::stop();
    QCOMPARE(result, 0);
    QCOMPARE(glCalls, QStringList());
    QCOMPARE(Standin::journal(), QStringList());
    QCOMPARE(Standin::bufferRegionsDeleted(), 0);
}

// Creates the one device and context that the tests share. The shader program draws nothing: it
// exists so that a non-zero program can be current, which lets the pass tests see whether System
// unbinds it.
void tst_System::initTestCase()
{
    m_device.reset(new Vesk::Device);
    m_device->makeCurrent();
    QVERIFY(QOpenGLContext::currentContext());

    m_program.reset(new QOpenGLShaderProgram);
    QVERIFY(m_program->addShaderFromSourceCode(
        QOpenGLShader::Vertex, "void main() { gl_Position = gl_Vertex; }"));
    QVERIFY(m_program->addShaderFromSourceCode(
        QOpenGLShader::Fragment, "void main() { gl_FragColor = vec4(1.0); }"));
    QVERIFY(m_program->link());
}

// The context is made current again for each test and each data row, because some tests release it
// and may end early on a failure before they take it back.
void tst_System::init()
{
    Standin::reset();
    if (m_device)
        m_device->makeCurrent();
}

// Runs after failed tests as well, so one failure does not leak a built System into the next test.
// exit() comes before the counts are read; whatever is live after it was abandoned, and a test
// that abandons objects on purpose has to free them itself, as secondInitAbandons does.
void tst_System::cleanup()
{
    if (m_device) {
        m_device->makeCurrent();
        Vesk::System::instance()->exit();
        drainGlErrors();
    }
    QCOMPARE(Standin::liveFramebufferObjects(), 0);
    QCOMPARE(Standin::liveBufferRegions(), 0);
    Standin::reset();
}

void tst_System::initCalls_data()
{
    QTest::addColumn<bool>("regionsOffered");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("regions offered") << true
                                     << QStringList { "glNewBufferRegion(1)", "glNewBufferRegion(2)" };
    QTest::newRow("regions not offered") << false << QStringList();
}

void tst_System::initCalls()
{
    QFETCH(bool, regionsOffered);
    QFETCH(QStringList, calls);

    Vesk::System *system = Vesk::System::instance();
    // Set before init(), as that is where the two regions are made or left out. The ground buffers
    // checked further down do not depend on it.
    Standin::setBufferRegionsOffered(regionsOffered);
    Standin::clearJournal();

    QCOMPARE(system->init(), 0);

    QCOMPARE(Standin::journal(), calls);
    // The expected list doubles as the count: two regions when they are offered, none when they
    // are not.
    QCOMPARE(Standin::bufferRegionsCreated(), calls.size());
    if (regionsOffered) {
        QVERIFY(system->colorBufferHandle() != 0);
        QVERIFY(system->depthBufferHandle() != 0);
        QVERIFY(system->colorBufferHandle() != system->depthBufferHandle());
    } else {
        QCOMPARE(system->colorBufferHandle(), 0u);
        QCOMPARE(system->depthBufferHandle(), 0u);
    }

    // The whole default screen, once.
    QVERIFY(system->background() && system->foreground());
    QVERIFY(system->background() != system->foreground());
    QCOMPARE(system->background()->size(), screenSize());
    QCOMPARE(system->foreground()->size(), screenSize());
    // Exactly two, so a buffer built on the way and then forgotten would show up as a third.
    QCOMPARE(Standin::liveFramebufferObjects(), 2);
    QVERIFY(system->background()->isValid());
    QVERIFY(system->foreground()->isValid());
}

void tst_System::secondInitAbandons_data()
{
    QTest::addColumn<int>("secondLevel");
    QTest::addColumn<bool>("regionsOffered"); // at the second init
    QTest::addColumn<bool>("contextCurrent"); // at the second init

    QTest::newRow("same build again") << 0 << true << true;
    QTest::newRow("no textures at level 2") << 2 << true << true;
    QTest::newRow("regions no longer offered") << 0 << false << true;
    // Nothing is built, and nothing of the first build is left to be reached.
    QTest::newRow("no current context") << 0 << true << false;
}

// A second init() without exit() clears without releasing: the first build's objects may
// belong to a context that is not current, and must not be deleted in another.
void tst_System::secondInitAbandons()
{
    QFETCH(int, secondLevel);
    QFETCH(bool, regionsOffered);
    QFETCH(bool, contextCurrent);

    // The first build is made at level 0 with regions offered, so that it holds one of each kind
    // of object. The values are saved now because after the second init() the accessors no longer
    // lead to them.
    Vesk::System *system = Vesk::System::instance();
    VgAntiAliasLevel = 0;
    system->init();
    QGLFramebufferObject *const oldBackground = system->background();
    QGLFramebufferObject *const oldForeground = system->foreground();
    const GLuint oldColour = system->backgroundColorTexture();
    const GLuint oldDepth = system->backgroundDepthTexture();
    const unsigned int oldColourRegion = system->colorBufferHandle();
    const unsigned int oldDepthRegion = system->depthBufferHandle();
    QVERIFY(oldBackground && oldForeground && oldColour && oldDepth && oldColourRegion && oldDepthRegion);

    VgAntiAliasLevel = secondLevel;
    Standin::setBufferRegionsOffered(regionsOffered);
    if (!contextCurrent)
        m_device->doneCurrent();
    Standin::clearJournal();
    GlCalls::start();
    const int result = system->init();
    const QStringList glCalls = GlCalls::calls(false);
    GlCalls::stop();
    // Taken back before the checks, since the glIsTexture calls below need a context even in the
    // row that ran init() without one.
    m_device->makeCurrent();

    QCOMPARE(result, 0);
    // With a context the second build rightly makes many GL calls, so only deletions are ruled
    // out. Without one, no GL call at all is expected.
    QCOMPARE(contextCurrent ? glCalls.filter("glDelete") : glCalls, QStringList());
    const bool regionsMade = regionsOffered && contextCurrent;
    QCOMPARE(Standin::journal(),
        regionsMade ? QStringList({ "glNewBufferRegion(1)", "glNewBufferRegion(2)" }) : QStringList());
    QVERIFY(gl()->glIsTexture(oldColour) && gl()->glIsTexture(oldDepth));
    // Four live buffers are the two abandoned ones plus the two new ones; without a context only
    // the abandoned two remain. The regions add up the same way, but they also stay at two when
    // they are not offered.
    QCOMPARE(Standin::liveFramebufferObjects(), contextCurrent ? 4 : 2);
    QCOMPARE(Standin::liveBufferRegions(), regionsMade ? 4 : 2);

    // What the accessors report is the second build's alone.
    const QList<const void *> oldBuffers { oldBackground, oldForeground };
    for (const QGLFramebufferObject *buffer : { system->background(), system->foreground() }) {
        if (contextCurrent)
            QVERIFY(buffer && !oldBuffers.contains(buffer));
        else
            QCOMPARE(buffer, nullptr);
    }
    const QList<GLuint> oldTextures { oldColour, oldDepth };
    for (const GLuint texture : { system->backgroundColorTexture(), system->backgroundDepthTexture() }) {
        // New textures need both a context and a level below 2; in the other rows the accessors
        // must read 0 and not the abandoned names.
        if (contextCurrent && secondLevel < 2)
            QVERIFY(texture && !oldTextures.contains(texture) && gl()->glIsTexture(texture));
        else
            QCOMPARE(texture, 0u);
    }
    const QList<unsigned int> oldRegions { oldColourRegion, oldDepthRegion };
    for (const unsigned int region : { system->colorBufferHandle(), system->depthBufferHandle() }) {
        if (regionsMade)
            QVERIFY(region && !oldRegions.contains(region));
        else
            QCOMPARE(region, 0u);
    }

    // The abandoned objects are the test's to free.
    delete oldBackground;
    delete oldForeground;
    gl()->glDeleteTextures(1, &oldColour);
    gl()->glDeleteTextures(1, &oldDepth);
    // One row has switched the regions off, so they are offered again before the old handles are
    // deleted. Without these deletions cleanup() would still count two live regions.
    Standin::setBufferRegionsOffered(true);
    glDeleteBufferRegion(oldColourRegion);
    glDeleteBufferRegion(oldDepthRegion);
}

// Own textures are made at levels below 2. The rows sit on both sides of that limit, and INT_MIN
// and -1 show that the level is compared as a signed number: read as unsigned they would be huge
// and land on the other side.
void tst_System::antiAliasLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("ownTextures");

    QTest::newRow("lowest int") << INT_MIN << true;
    QTest::newRow("-1") << -1 << true;
    QTest::newRow("0") << 0 << true;
    QTest::newRow("1") << 1 << true;
    QTest::newRow("2") << 2 << false;
    QTest::newRow("4") << 4 << false;
}

void tst_System::antiAliasLevel()
{
    QFETCH(int, level);
    QFETCH(bool, ownTextures);

    Vesk::System *system = Vesk::System::instance();
    VgAntiAliasLevel = level;
    // Starts from a known binding, so that the later check can tell the two cases apart: the depth
    // texture if textures were made, still 0 if not.
    gl()->glBindTexture(kTexture2D, 0);
    QCOMPARE(system->init(), 0);
    // The background buffer is released: the widget's own framebuffer is bound.
    QCOMPARE(boundFramebuffer(), 0);

    QGLFramebufferObject *background = system->background();
    QGLFramebufferObject *foreground = system->foreground();
    QVERIFY(background && foreground);
    const GLuint colour = system->backgroundColorTexture();
    const GLuint depth = system->backgroundDepthTexture();

    if (ownTextures) {
        QVERIFY(colour != 0 && depth != 0 && colour != depth);
        QVERIFY(gl()->glIsTexture(colour));
        QVERIFY(gl()->glIsTexture(depth));
        // Nothing restores the earlier binding: the depth texture stays bound.
        QCOMPARE(boundTexture(), GLint(depth));

        // These helpers bind and release framebuffers, so they come after the checks of what
        // init() itself left bound.
        const Attachment c = attachment(background, kColorAttachment0);
        QCOMPARE(c.type, kTextureObject);
        QCOMPARE(c.name, GLint(colour));
        const Attachment d = attachment(background, kDepthAttachment);
        QCOMPARE(d.type, kTextureObject);
        QCOMPARE(d.name, GLint(depth));
    } else {
        QCOMPARE(colour, 0u);
        QCOMPARE(depth, 0u);
        QCOMPARE(boundTexture(), 0);
        // The attachments the buffer was built with.
        const Attachment c = attachment(background, kColorAttachment0);
        QCOMPARE(c.type, kTextureObject);
        QCOMPARE(c.name, GLint(background->texture()));
        // The buffer is built with a colour texture only. A depth attachment therefore exists only
        // where System adds its own depth texture.
        QCOMPARE(attachment(background, kDepthAttachment).type, kNone);
    }
    QCOMPARE(status(background), kFramebufferComplete);

    // The foreground buffer never gets the textures.
    const Attachment fc = attachment(foreground, kColorAttachment0);
    QCOMPARE(fc.type, kTextureObject);
    QCOMPARE(fc.name, GLint(foreground->texture()));
    QCOMPARE(attachment(foreground, kDepthAttachment).type, kNone);
    QCOMPARE(status(foreground), kFramebufferComplete);

    // A rebuild and the release delete the textures that exist, and no name 0.
    GlCalls::start();
    // The resize deletes the first pair and exit() deletes the rebuilt one, so four deletions are
    // expected, colour before depth each time. The buffers' own textures are freed by Qt and do
    // not belong in the list.
    system->resizeGroundBuffer(64, 48);
    const GLuint rebuiltColour = system->backgroundColorTexture();
    const GLuint rebuiltDepth = system->backgroundDepthTexture();
    system->exit();
    const QStringList deletions = GlCalls::calls().filter("glDeleteTextures");
    GlCalls::stop();
    QStringList expected;
    if (ownTextures) {
        // GL may hand out a freed name again, so the rebuilt names can equal the old ones. The
        // list is made from the names as they were read and does not assume four different
        // numbers.
        for (const GLuint name : { colour, depth, rebuiltColour, rebuiltDepth })
            expected << QStringLiteral("glDeleteTextures(1,%1)").arg(name);
    }
    if (GlCalls::available)
        QCOMPARE(deletions, expected);
}

void tst_System::textureParameters_data()
{
    QTest::addColumn<bool>("depthTexture");
    QTest::addColumn<bool>("levelQuery"); // glGetTexLevelParameteriv rather than glGetTexParameteriv
    QTest::addColumn<uint>("pname");
    QTest::addColumn<int>("value");

    QTest::newRow("colour mag filter") << false << false << uint(kMagFilter) << kNearest;
    QTest::newRow("colour min filter") << false << false << uint(kMinFilter) << kNearest;
    // System sets no wrap mode on the colour texture, so GL's initial repeat is expected here and
    // in the next row. The depth texture is given clamp to border explicitly.
    QTest::newRow("colour wrap s left as GL has it") << false << false << uint(kWrapS) << kRepeat;
    QTest::newRow("colour wrap t left as GL has it") << false << false << uint(kWrapT) << kRepeat;
    QTest::newRow("colour internal format") << false << true << uint(kTextureInternalFormat) << kRgba8;
    QTest::newRow("depth mag filter") << true << false << uint(kMagFilter) << kNearest;
    QTest::newRow("depth min filter") << true << false << uint(kMinFilter) << kNearest;
    // None here and luminance in the next row are also GL's initial values, so these rows check
    // the outcome. That the calls are really made is checked by the call list in
    // resizeReplacesGroundBuffers.
    QTest::newRow("depth compare mode") << true << false << uint(kCompareMode) << kNone;
    QTest::newRow("depth texture mode") << true << false << uint(kDepthTextureMode) << kLuminance;
    QTest::newRow("depth wrap s") << true << false << uint(kWrapS) << kClampToBorder;
    QTest::newRow("depth wrap t") << true << false << uint(kWrapT) << kClampToBorder;
    QTest::newRow("depth internal format")
        << true << true << uint(kTextureInternalFormat) << kDepthComponent24;
}

void tst_System::textureParameters()
{
    QFETCH(bool, depthTexture);
    QFETCH(bool, levelQuery);
    QFETCH(uint, pname);
    QFETCH(int, value);

    Vesk::System *system = Vesk::System::instance();
    // Level 1 is the highest at which System makes textures of its own.
    VgAntiAliasLevel = 1;
    system->init();
    const GLuint texture = depthTexture ? system->backgroundDepthTexture() : system->backgroundColorTexture();
    QVERIFY(texture);

    QCOMPARE(levelQuery ? texLevelParameter(texture, pname) : texParameter(texture, pname), value);
    // Storage without pixels, at the screen's size.
    QCOMPARE(texLevelParameter(texture, kTextureWidth), screenSize().width());
    QCOMPARE(texLevelParameter(texture, kTextureHeight), screenSize().height());
    // Covers both init() and the queries above, and relies on cleanup() having drained the errors
    // of earlier tests.
    QCOMPARE(gl()->glGetError(), GLenum(0));
}

// Sized to the whole screen, not to the area a desktop's panels leave: under a bare X server
// the two are the same, so the child's X root window is given a panel first.
void tst_System::groundBuffersSpanWorkArea()
{
#if !defined(__linux__)
    // The work area is a property of the X root window; a Windows build runs under Wine,
    // whose screens Qt's Windows platform reads from Wine's own desktop.
    QSKIP("the X root window's work area is what this test sets; Linux only");
#else
    // Lives until the end of this function. runInChild() waits for the child, so the panel is in
    // place for the child's whole run and the old property comes back afterwards.
    RootWorkArea workArea;
    QVERIFY2(workArea.isOpen(), "no X display to set the work area on");
    const QSize root = workArea.rootSize();
    // Leaves a sensible area under the 40-pixel panel, and also catches a root size that was not
    // filled in, since a default QSize has height -1.
    QVERIFY(root.height() > 100);
    // A 40-pixel panel along the top.
    workArea.set(QRect(0, 40, root.width(), root.height() - 40));

    QProcessEnvironment env;
    // Both unlocks the child's slot and tells it the root size, for example 1280x1024, so the
    // child has a figure to compare with that did not come from Qt.
    env.insert("TESSARY_WORK_AREA_CHILD", QStringLiteral("%1x%2").arg(root.width()).arg(root.height()));
    runInChild("withWorkArea", env);
#endif
}

void tst_System::withWorkArea()
{
    if (!qEnvironmentVariableIsSet("TESSARY_WORK_AREA_CHILD"))
        QSKIP("runs in the child process of groundBuffersSpanWorkArea");
    // A malformed value cannot pass unnoticed: value() gives an empty string for a missing part,
    // toInt() turns it into 0, and the comparison with the screen's geometry then fails.
    const QStringList root = qEnvironmentVariable("TESSARY_WORK_AREA_CHILD").split('x');
    const QSize rootSize(root.value(0).toInt(), root.value(1).toInt());

    // The panel reached Qt, or this test shows nothing.
    const QScreen *screen = QGuiApplication::primaryScreen();
    QCOMPARE(screen->geometry(), QRect(QPoint(0, 0), rootSize));
    QCOMPARE(screen->availableGeometry(), QRect(0, 40, rootSize.width(), rootSize.height() - 40));
    // Qt's geometry is in device-independent pixels and GL's sizes are in real ones. Only at a
    // ratio of 1 can the two be compared directly, as is done below.
    QCOMPARE(screen->devicePixelRatio(), 1.0);

    Vesk::System *system = Vesk::System::instance();
    VgAntiAliasLevel = 0;
    system->init();

    // As Mesa has them: both buffers' own storage and the two textures of ours.
    QVERIFY(system->background() && system->foreground());
    // A buffer sized to the available area would come out 40 pixels short in height, which is the
    // difference this loop looks for.
    for (const GLuint texture : { system->background()->texture(), system->foreground()->texture(),
             system->backgroundColorTexture(), system->backgroundDepthTexture() }) {
        QVERIFY(texture);
        QCOMPARE(QSize(texLevelParameter(texture, kTextureWidth), texLevelParameter(texture, kTextureHeight)),
            rootSize);
    }
}

void tst_System::resizeReplacesGroundBuffers_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("textureSize"); // what GL made of it
    QTest::addColumn<bool>("complete");
    // An ordinary resize replaces each object, so the counts match and the loss is 0. Otherwise
    // System's objects start as four textures and two framebuffers; Qt frees both framebuffers and
    // their own textures, and only the new colour and depth names remain. That is 4 - 2 = 2
    // textures and 2 - 0 = 2 framebuffers lost.
    QTest::addColumn<int>("objectsLost"); // of textures and of framebuffers, against before

    // A complete background buffer is bound and released, which binds the widget's own
    // framebuffer; an incomplete one is never bound, and the caller's stays.
    QTest::newRow("ordinary") << QSize(300, 200) << QSize(300, 200) << true << 0;
    QTest::newRow("one pixel") << QSize(1, 1) << QSize(1, 1) << true << 0;
    // The size init() built: rebuilt all the same, with new objects.
    QTest::newRow("unchanged") << screenSize() << screenSize() << true << 0;
    // An empty buffer is incomplete and refuses to bind, so the textures stay unattached;
    // Qt frees the GL objects of an incomplete buffer at once.
    QTest::newRow("empty") << QSize(0, 0) << QSize(0, 0) << false << 2;
    // GL refuses the storage; the texture names exist with no image.
    QTest::newRow("negative") << QSize(-5, -7) << QSize(0, 0) << false << 2;
}

void tst_System::resizeReplacesGroundBuffers()
{
    QFETCH(QSize, size);
    QFETCH(QSize, textureSize);
    QFETCH(bool, complete);
    QFETCH(int, objectsLost);

    Vesk::System *system = Vesk::System::instance();
    VgAntiAliasLevel = 1;
    system->init();
    // After the resize these two point to destroyed buffers. They are kept to be compared as
    // addresses in the hook and must not be dereferenced.
    const QGLFramebufferObject *oldBackground = system->background();
    const QGLFramebufferObject *oldForeground = system->foreground();
    const GLuint oldColour = system->backgroundColorTexture();
    const GLuint oldDepth = system->backgroundDepthTexture();
    const unsigned int colourRegion = system->colorBufferHandle();
    const unsigned int depthRegion = system->depthBufferHandle();
    // A framebuffer of the caller's, bound during the call: its attachments are not ours to change.
    QGLFramebufferObject callers(16, 16);
    QVERIFY(callers.isValid());
    // Taken once the caller's framebuffer exists, so that it counts the same on both sides of the
    // difference.
    const Census before = census();

    // Textures go first, then the background buffer, then the foreground buffer.
    QStringList deletions;
    // Called as a buffer is being destroyed, which is the only moment at which the order of
    // releases can be seen. It refers to locals of this function, so it is removed straight after
    // the resize, before the caller's buffer is destroyed at the end.
    Standin::setFramebufferDestroyedHook([&](const QGLFramebufferObject *fbo) {
        const QString which = fbo == oldBackground ? QStringLiteral("background")
            : fbo == oldForeground                 ? QStringLiteral("foreground")
                                                   : QStringLiteral("other");
        const bool texturesGone = !gl()->glIsTexture(oldColour) && !gl()->glIsTexture(oldDepth);
        deletions.append(
            which + (texturesGone ? QStringLiteral(" after textures") : QStringLiteral(" before textures")));
    });
    Standin::clearJournal();

    QVERIFY(callers.bind());
    GlCalls::start();
    system->resizeGroundBuffer(size.width(), size.height());
    GlCalls::stop();
    Standin::setFramebufferDestroyedHook(nullptr);
    // Read before anything else touches framebuffers, as the attachment() calls that follow change
    // the binding.
    QCOMPARE(boundFramebuffer(), complete ? 0 : GLint(callers.handle()));
    drainGlErrors();
    // In the rows with an incomplete buffer the caller's framebuffer stays bound. Attaching the
    // new textures regardless would put them into the caller's buffer, and this is where it would
    // show.
    QCOMPARE(attachment(&callers, kColorAttachment0).name, GLint(callers.texture()));
    QCOMPARE(attachment(&callers, kDepthAttachment).type, kNone);

    QCOMPARE(deletions, QStringList({ "background after textures", "foreground after textures" }));
    QCOMPARE(Standin::journal(), QStringList()); // regions stay as they are
    QCOMPARE(system->colorBufferHandle(), colourRegion);
    QCOMPARE(system->depthBufferHandle(), depthRegion);

    QCOMPARE(Standin::lastFramebufferSize(), size);
    QVERIFY(system->background() && system->foreground());
    QCOMPARE(system->background()->size(), size);
    QCOMPARE(system->foreground()->size(), size);
    // Still two in each row: the buffer objects exist even when GL found them incomplete, and
    // isValid() tells the difference.
    QCOMPARE(Standin::liveFramebufferObjects(), 2);

    const GLuint colour = system->backgroundColorTexture();
    const GLuint depth = system->backgroundDepthTexture();
    QVERIFY(colour && depth);
    QVERIFY(gl()->glIsTexture(colour) && gl()->glIsTexture(depth));
    QCOMPARE(QSize(texLevelParameter(colour, kTextureWidth), texLevelParameter(colour, kTextureHeight)),
        textureSize);
    QCOMPARE(QSize(texLevelParameter(depth, kTextureWidth), texLevelParameter(depth, kTextureHeight)),
        textureSize);
    QCOMPARE(system->background()->isValid(), complete);
    if (complete) {
        QCOMPARE(attachment(system->background(), kColorAttachment0).name, GLint(colour));
        QCOMPARE(attachment(system->background(), kDepthAttachment).name, GLint(depth));
    }
    drainGlErrors();

    // The size reaches GL as given, whatever GL makes of it.
    const QString sizeArgs = QStringLiteral("%1,%2").arg(size.width()).arg(size.height());
    // The order is part of the check. Both old textures go first, then each new one is generated,
    // bound, given its parameters and given its storage. The final null means storage without
    // pixel data. A size of -5 by -7 appears here as it was passed in, not clamped.
    QStringList calls {
        QStringLiteral("glDeleteTextures(1,%1)").arg(oldColour),
        QStringLiteral("glDeleteTextures(1,%1)").arg(oldDepth),
        "glGenTextures(1)",
        QStringLiteral("glBindTexture(0x0de1,%1)").arg(colour),
        "glTexParameteri(0x0de1,0x2800,0x2600)",
        "glTexParameteri(0x0de1,0x2801,0x2600)",
        "glTexImage2D(0x0de1,0,0x8058," + sizeArgs + ",0,0x1908,0x1401,null)",
        "glGenTextures(1)",
        QStringLiteral("glBindTexture(0x0de1,%1)").arg(depth),
        "glTexParameteri(0x0de1,0x2800,0x2600)",
        "glTexParameteri(0x0de1,0x2801,0x2600)",
        "glTexParameteri(0x0de1,0x884c,0x0000)",
        "glTexParameteri(0x0de1,0x884b,0x1909)",
        "glTexParameteri(0x0de1,0x2802,0x812d)",
        "glTexParameteri(0x0de1,0x2803,0x812d)",
        "glTexImage2D(0x0de1,0,0x81a6," + sizeArgs + ",0,0x1902,0x1401,null)",
    };
    // Attaching requires the background buffer to be bound, and an incomplete buffer refuses that,
    // so these two calls occur only for a complete one.
    if (complete) {
        calls << QStringLiteral("glFramebufferTexture2D(0x8d40,0x8ce0,0x0de1,%1,0)").arg(colour)
              << QStringLiteral("glFramebufferTexture2D(0x8d40,0x8d00,0x0de1,%1,0)").arg(depth);
    }
    if (GlCalls::available)
        QCOMPARE(GlCalls::calls(), calls);

    // The old GL objects were deleted, not abandoned.
    const Census after = census();
    QCOMPARE(before.textures - after.textures, objectsLost);
    QCOMPARE(before.framebuffers - after.framebuffers, objectsLost);
}

void tst_System::resizeAtHighLevelDropsTextures()
{
    Vesk::System *system = Vesk::System::instance();
    VgAntiAliasLevel = 1;
    system->init();
    const GLuint oldColour = system->backgroundColorTexture();
    const GLuint oldDepth = system->backgroundDepthTexture();
    const unsigned int colourRegion = system->colorBufferHandle();
    const unsigned int depthRegion = system->depthBufferHandle();
    QVERIFY(oldColour && oldDepth && colourRegion && depthRegion);

    // A reset frame leaves the flag set; a resize does not touch it.
    Standin::setPassReset(1);
    // Run with the word at 1, which raises the flag. The word then goes back to 0, so a reset in
    // the later foreground pass can come only from the remembered flag.
    system->drawBackground(nullptr, QRect());
    Standin::setPassReset(0);

    VgAntiAliasLevel = 3;
    // The textures were made at level 1 and the level is now 3. The release must go by the
    // textures that exist and not by the current level, or the old pair would stay behind in GL.
    system->resizeGroundBuffer(640, 480);

    QCOMPARE(system->backgroundColorTexture(), 0u);
    QCOMPARE(system->backgroundDepthTexture(), 0u);
    QVERIFY(!gl()->glIsTexture(oldColour));
    QVERIFY(!gl()->glIsTexture(oldDepth));
    QCOMPARE(system->colorBufferHandle(), colourRegion);
    QCOMPARE(system->depthBufferHandle(), depthRegion);
    QVERIFY(system->background() && system->foreground());
    QCOMPARE(system->background()->size(), QSize(640, 480));

    Standin::clearJournal();
    system->drawForeground(nullptr, QRect());
    QCOMPARE(Standin::journal(), kForegroundReset);
}

void tst_System::resizeBeforeInit()
{
    Vesk::System *system = Vesk::System::instance();
    Standin::clearJournal();

    // cleanup() of the test before has emptied the object, so this resize starts from nothing. It
    // builds buffers and textures just as init() does, but no regions: those are made by init()
    // alone.
    system->resizeGroundBuffer(320, 240);

    QCOMPARE(Standin::journal(), QStringList());
    QVERIFY(system->background() && system->foreground());
    QCOMPARE(system->background()->size(), QSize(320, 240));
    QVERIFY(system->backgroundColorTexture() && system->backgroundDepthTexture());
    QCOMPARE(system->colorBufferHandle(), 0u);
    QCOMPARE(system->depthBufferHandle(), 0u);
}

void tst_System::exitReleasesInOrder()
{
    Vesk::System *system = Vesk::System::instance();
    VgAntiAliasLevel = 0;
    system->init();
    Standin::setPassReset(1);
    // Raises the reset flag, so that the end of the test can show that exit() clears it.
    system->drawBackground(nullptr, QRect());

    const QGLFramebufferObject *background = system->background();
    const GLuint colour = system->backgroundColorTexture();
    const GLuint depth = system->backgroundDepthTexture();
    const unsigned int colourRegion = system->colorBufferHandle();
    const unsigned int depthRegion = system->depthBufferHandle();
    const Census before = census();

    QStringList deletions;
    Standin::setFramebufferDestroyedHook([&](const QGLFramebufferObject *fbo) {
        // Each entry records three facts at the moment a buffer dies: which buffer it is, whether
        // the textures still exist, and how many regions are gone. A count of 0 in both entries
        // proves that the regions are released after the buffers.
        deletions.append(QStringLiteral("%1 textures:%2 regions deleted:%3")
                             .arg(fbo == background ? "background" : "foreground")
                             .arg(gl()->glIsTexture(colour) || gl()->glIsTexture(depth) ? "alive" : "gone")
                             .arg(Standin::bufferRegionsDeleted()));
    });
    Standin::clearJournal();

    QCOMPARE(system->exit(), 0);
    Standin::setFramebufferDestroyedHook(nullptr);

    QCOMPARE(deletions,
        QStringList(
            { "background textures:gone regions deleted:0", "foreground textures:gone regions deleted:0" }));
    // The colour region goes before the depth region, each once, with the handle that the accessor
    // reported before exit().
    QCOMPARE(Standin::journal(),
        QStringList({ QStringLiteral("glDeleteBufferRegion(%1)").arg(colourRegion),
            QStringLiteral("glDeleteBufferRegion(%1)").arg(depthRegion) }));
    QCOMPARE(system->background(), nullptr);
    QCOMPARE(system->foreground(), nullptr);
    QCOMPARE(system->backgroundColorTexture(), 0u);
    QCOMPARE(system->backgroundDepthTexture(), 0u);
    QCOMPARE(system->colorBufferHandle(), 0u);
    QCOMPARE(system->depthBufferHandle(), 0u);
    QCOMPARE(Standin::liveBufferRegions(), 0);
    // Two textures of ours and one per buffer, two framebuffers.
    const Census after = census();
    QCOMPARE(before.textures - after.textures, 4);
    QCOMPARE(before.framebuffers - after.framebuffers, 2);

    // The flag went with the rest.
    Standin::clearJournal();
    system->drawForeground(nullptr, QRect());
    QCOMPARE(Standin::journal(), kForegroundPlain);
}

void tst_System::exitTwiceReleasesOnce()
{
    Vesk::System *system = Vesk::System::instance();
    system->init();
    QCOMPARE(system->exit(), 0);
    QCOMPARE(Standin::bufferRegionsDeleted(), 2);
    // Clearing the journal leaves the count of deleted regions alone, so the count must still be 2
    // after the second exit(), not 4.
    Standin::clearJournal();

    QCOMPARE(system->exit(), 0);

    QCOMPARE(Standin::journal(), QStringList());
    QCOMPARE(Standin::bufferRegionsDeleted(), 2);
}

void tst_System::paintBracket_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("args");

    QTest::newRow("ordinary") << QRect(10, 20, 300, 200) << "10,20,300,200";
    // QRect counts both corner pixels: 11 - 2 + 1 = 10 wide and 7 - 3 + 1 = 5 high. Passing the
    // corners on as they are, or subtracting without the 1, would fail this row.
    QTest::newRow("from corners, both edges counted") << QRect(QPoint(2, 3), QPoint(11, 7)) << "2,3,10,5";
    // A default QRect has its right and bottom edges at -1, which makes both width and height 0.
    // The calls are still made for it.
    QTest::newRow("default") << QRect() << "0,0,0,0";
    QTest::newRow("negative size") << QRect(5, 6, -3, -4) << "5,6,-3,-4";
    QTest::newRow("negative origin") << QRect(-8, -9, 4, 2) << "-8,-9,4,2";
}

void tst_System::paintBracket()
{
    QFETCH(QRect, rect);
    QFETCH(QString, args);

    Vesk::System *system = Vesk::System::instance();
    // Leaving undoes this in reverse order: the buffer switch goes off before the update is left.
    // Both calls carry the rectangle as x, y, width and height, and a negative size goes through
    // unchanged.
    const QStringList enter = { "diEnterUpdate(" + args + ")", "diDblBufferSwitch(1,1)" };

    system->enterPaint(rect);
    QCOMPARE(Standin::journal(), enter);

    // No record of an open bracket: a second enter makes both calls again.
    Standin::clearJournal();
    system->enterPaint(rect);
    QCOMPARE(Standin::journal(), enter);

    Standin::clearJournal();
    system->leavePaint(rect);
    QCOMPARE(Standin::journal(), QStringList({ "diDblBufferSwitch(0,0)", "diLeaveUpdate(" + args + ")" }));
}

// The word seen by the background pass decides for the whole frame, and any value other than 0
// means a reset. With 1 and then 0 the foreground still resets; with 0 and then 1 it does not. The
// rows with a previous frame show that each background pass decides afresh.
void tst_System::passes_data()
{
    QTest::addColumn<int>("previousWord"); // a whole frame before, 0 for none
    QTest::addColumn<int>("backgroundWord");
    QTest::addColumn<int>("foregroundWord");
    QTest::addColumn<bool>("resets");

    QTest::newRow("word zero") << 0 << 0 << 0 << false;
    QTest::newRow("word one") << 0 << 1 << 1 << true;
    QTest::newRow("word two") << 0 << 2 << 2 << true;
    QTest::newRow("word negative") << 0 << -1 << -1 << true;
    QTest::newRow("word lowest int") << 0 << INT_MIN << INT_MIN << true;
    QTest::newRow("word dropped before foreground") << 0 << 1 << 0 << true;
    QTest::newRow("word raised before foreground") << 0 << 0 << 1 << false;
    QTest::newRow("zero after a reset frame") << 1 << 0 << 0 << false;
    QTest::newRow("reset after a reset frame") << 5 << 3 << 3 << true;
}

void tst_System::passes()
{
    QFETCH(int, previousWord);
    QFETCH(int, backgroundWord);
    QFETCH(int, foregroundWord);
    QFETCH(bool, resets);

    Vesk::System *system = Vesk::System::instance();
    // A whole earlier frame, so the flag is left as that frame set it. The background pass under
    // test has to overwrite it in both directions.
    if (previousWord) {
        Standin::setPassReset(previousWord);
        system->drawBackground(nullptr, QRect());
        system->drawForeground(nullptr, QRect());
    }
    const GLint program = GLint(m_program->programId());
    const QRect exposed(0, 0, 640, 480);

    // A bound program and a non-zero shader id give the pass something to clear. A reset turns
    // both into 0, and without one both must come through untouched.
    QVERIFY(m_program->bind());
    VgDspShdrActiveId = 7;
    Standin::setPassReset(backgroundWord);
    Standin::clearJournal();
    system->drawBackground(nullptr, exposed);
    QCOMPARE(Standin::journal(), resets ? kBackgroundReset : kBackgroundPlain);
    QCOMPARE(currentProgram(), resets ? 0 : program);
    QCOMPARE(VgDspShdrActiveId, resets ? 0 : 7);

    // A second view's foreground pass in the same frame follows the same background pass.
    Standin::setPassReset(foregroundWord);
    // The flag has to survive a foreground pass, or the second view would go without its reset.
    // Program and id are set up anew for each view because the first one has already cleared them.
    for (const char *view : { "first view", "second view" }) {
        QVERIFY(m_program->bind());
        VgDspShdrActiveId = 7;
        Standin::clearJournal();
        system->drawForeground(nullptr, exposed);
        QVERIFY2(Standin::journal() == (resets ? kForegroundReset : kForegroundPlain),
            qPrintable(QStringLiteral("%1: %2").arg(view, Standin::journal().join(' '))));
        QVERIFY2(currentProgram() == (resets ? 0 : program), view);
        QVERIFY2(VgDspShdrActiveId == (resets ? 0 : 7), view);
    }

    m_program->release();
}

// failNext() makes one kernel call throw. What has changed by then was done before that call, and
// what has not changed comes after it, which reveals the order of steps that write to no journal.
void tst_System::passResetStepOrder()
{
    Vesk::System *system = Vesk::System::instance();
    const GLint program = GLint(m_program->programId());
    Standin::setPassReset(1);

    // Background: the mapping is restored before the program is touched.
    QVERIFY(m_program->bind());
    VgDspShdrActiveId = 7;
    Standin::failNext("ddRestoreMapping");
    QVERIFY_EXCEPTION_THROWN(system->drawBackground(nullptr, QRect()), Standin::Fault);
    QCOMPARE(currentProgram(), program);
    QCOMPARE(VgDspShdrActiveId, 7);

    // Foreground: the program and the kernel's record go before the pixel mapping.
    Standin::failNext("ddSetPixelMapping");
    // This call is made only in a reset pass, so its fault also shows that the background pass
    // recorded its decision before ddRestoreMapping() threw. The program and the id are still
    // those set for the background pass, as it was cut short before it reached them.
    QVERIFY_EXCEPTION_THROWN(system->drawForeground(nullptr, QRect()), Standin::Fault);
    QCOMPARE(currentProgram(), 0);
    QCOMPARE(VgDspShdrActiveId, 0);
}

void tst_System::foregroundAfterRebuild_data()
{
    QTest::addColumn<bool>("viaExit");

    QTest::newRow("after exit") << true;
    QTest::newRow("after init") << false;
}

void tst_System::foregroundAfterRebuild()
{
    QFETCH(bool, viaExit);

    Vesk::System *system = Vesk::System::instance();
    Standin::setPassReset(1);
    // The passes need no ground buffers and so run without init(). This one only raises the flag
    // that exit() or init() must then drop.
    system->drawBackground(nullptr, QRect());
    if (viaExit)
        system->exit();
    else
        system->init();
    // Both exit() and init() may journal calls for the regions, and those must not mix with the
    // foreground pass.
    Standin::clearJournal();

    system->drawForeground(nullptr, QRect());

    QCOMPARE(Standin::journal(), kForegroundPlain);
}

void tst_System::framebufferObjectsUnsupported()
{
#if defined(Q_OS_WIN)
    // Under Wine a child process keeps the Unix environment Mesa reads, whatever is set for
    // it here: the child's case runs as a CTest entry of its own, with Mesa told there.
    QSKIP("runs as the CTest entry tst_system_without_fbos");
#endif
    // Mesa reports no framebuffer objects only if told so before the first context exists.
    QProcessEnvironment env;
    // Framebuffer objects became part of core GL in 3.0, so the version has to go below that and
    // the two extensions have to be taken away as well. Either setting alone would leave a way to
    // get them.
    env.insert("MESA_GL_VERSION_OVERRIDE", "2.1");
    env.insert("MESA_EXTENSION_OVERRIDE", "-GL_ARB_framebuffer_object -GL_EXT_framebuffer_object");
    env.insert("TESSARY_NO_FBO_CHILD", "1");
    runInChild("withoutFramebufferObjects", env);
}

void tst_System::withoutFramebufferObjects()
{
    if (!qEnvironmentVariableIsSet("TESSARY_NO_FBO_CHILD"))
        QSKIP("runs in the child process of framebufferObjectsUnsupported");
    // Confirms that the environment took effect. If the overrides were ignored, the checks below
    // would fail for reasons that have nothing to do with System.
    QVERIFY(!QGLFramebufferObject::hasOpenGLFramebufferObjects());

    Vesk::System *system = Vesk::System::instance();
    const Census before = census();

    QCOMPARE(system->init(), 0);

    // Regions are made with or without framebuffer objects, and init() still returns 0. Both
    // textures are left out along with the buffers they would be attached to.
    QCOMPARE(Standin::journal(), QStringList({ "glNewBufferRegion(1)", "glNewBufferRegion(2)" }));
    QCOMPARE(system->background(), nullptr);
    QCOMPARE(system->foreground(), nullptr);
    QCOMPARE(system->backgroundColorTexture(), 0u);
    QCOMPARE(system->backgroundDepthTexture(), 0u);
    QVERIFY(system->colorBufferHandle() != 0);
    QVERIFY(system->depthBufferHandle() != 0);

    // A resize only releases, and there is nothing to release.
    system->resizeGroundBuffer(300, 200);
    QCOMPARE(system->background(), nullptr);
    QCOMPARE(system->backgroundColorTexture(), 0u);
    // Still the unset size, so no buffer was even tried, neither by init() nor by the resize.
    QCOMPARE(Standin::lastFramebufferSize(), QSize());
    QCOMPARE(census().textures, before.textures);

    Standin::clearJournal();
    QCOMPARE(system->exit(), 0);
    // The two entries are the releases of the colour and depth regions, the only things this build
    // held.
    QCOMPARE(Standin::journal().size(), 2);
    QCOMPARE(Standin::liveBufferRegions(), 0);
}

// A crash without a context would end the whole run: the checks run in a child process.
void tst_System::noCurrentContext()
{
    QProcessEnvironment env;
    env.insert("TESSARY_NO_CONTEXT_CHILD", "1");
    runInChild("withoutCurrentContext", env);
}

void tst_System::withoutCurrentContext()
{
    if (!qEnvironmentVariableIsSet("TESSARY_NO_CONTEXT_CHILD"))
        QSKIP("runs in the child process of noCurrentContext");

    // A whole build, made while the context is current.
    Vesk::System *system = Vesk::System::instance();
    VgAntiAliasLevel = 0;
    system->init();
    QVERIFY(system->background() && system->foreground());
    const GLuint colour = system->backgroundColorTexture();
    const GLuint depth = system->backgroundDepthTexture();
    const unsigned int colourRegion = system->colorBufferHandle();
    const unsigned int depthRegion = system->depthBufferHandle();
    QVERIFY(colour && depth && colourRegion && depthRegion);
    // The GL names are saved while the buffers exist, since the resize below destroys both objects
    // and the names are needed at the very end.
    struct
    {
        QList<GLuint> framebuffers;
        QList<GLuint> textures;
    } buffers;
    for (const QGLFramebufferObject *fbo : { system->background(), system->foreground() }) {
        buffers.framebuffers << fbo->handle();
        buffers.textures << fbo->texture();
    }

    m_device->doneCurrent();
    QVERIFY(!QOpenGLContext::currentContext());
    QStringList messages;
    // The list is put in place before the handler that writes to it, and is taken away after the
    // old handler is back.
    loggedMessages = &messages;
    const QtMessageHandler previousHandler = qInstallMessageHandler(&logMessage);
    Standin::clearJournal();
    GlCalls::start();

    // The buffers go; the textures cannot and are abandoned; the regions are not a resize's.
    system->resizeGroundBuffer(300, 200);
    QCOMPARE(system->background(), nullptr);
    QCOMPARE(system->foreground(), nullptr);
    QCOMPARE(system->backgroundColorTexture(), 0u);
    QCOMPARE(system->backgroundDepthTexture(), 0u);
    QCOMPARE(system->colorBufferHandle(), colourRegion);
    QCOMPARE(system->depthBufferHandle(), depthRegion);
    QCOMPARE(Standin::liveFramebufferObjects(), 0);
    QCOMPARE(Standin::lastFramebufferSize(), screenSize()); // nothing built

    // Returns 0 and forgets the region handles without a delete call, as a delete needs a context.
    // That is why two regions are still live further down.
    QCOMPARE(system->exit(), 0);
    QCOMPARE(system->colorBufferHandle(), 0u);
    QCOMPARE(system->depthBufferHandle(), 0u);

    // Regions offered, yet none is made.
    QCOMPARE(system->init(), 0);
    QCOMPARE(system->background(), nullptr);
    QCOMPARE(system->foreground(), nullptr);
    QCOMPARE(system->backgroundColorTexture(), 0u);
    QCOMPARE(system->backgroundDepthTexture(), 0u);
    QCOMPARE(system->colorBufferHandle(), 0u);
    QCOMPARE(system->depthBufferHandle(), 0u);

    // Recording and the message handler are undone before the comparisons, so that a failing one
    // does not leave them on for cleanup().
    const QStringList glCalls = GlCalls::calls(false);
    GlCalls::stop();
    qInstallMessageHandler(previousHandler);
    loggedMessages = nullptr;
    QCOMPARE(glCalls, QStringList());
    QCOMPARE(Standin::journal(), QStringList());
    // The two regions of the first build: not deleted by exit() and not joined by new ones from
    // the second init().
    QCOMPARE(Standin::liveBufferRegions(), 2);
    QCOMPARE(messages, QStringList());

    // Back in the context: the abandoned textures live on, while Qt has freed the buffers'
    // names, left to their share group, as the context was made current.
    m_device->makeCurrent();
    QVERIFY(gl()->glIsTexture(colour) && gl()->glIsTexture(depth));
    for (const GLuint name : buffers.framebuffers)
        QVERIFY(!gl()->glIsFramebuffer(name));
    for (const GLuint name : buffers.textures)
        QVERIFY(!gl()->glIsTexture(name));

    // System no longer knows these names, so the test frees them here, and the regions too.
    // cleanup() would otherwise find two regions live.
    gl()->glDeleteTextures(1, &colour);
    gl()->glDeleteTextures(1, &depth);
    glDeleteBufferRegion(colourRegion);
    glDeleteBufferRegion(depthRegion);
}

// Creates the application object before the slots run, which the screen and the GL context both
// need. The moc output is included because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(tst_System)
#include "tst_system.moc"
