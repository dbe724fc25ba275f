// The library's only thread-safe surface: the first System::instance() and the two device
// signals. Run under ThreadSanitizer as well; nothing here touches Qt or GL from a thread.

// GCC 12 with the sanitizers sees boost::optional's storage in signals2's connect() as
// maybe uninitialised; it is not, and the warning is Boost's, not ours.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "Vesk/System.h"

#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Lets every thread through at once, so that the calls under test really overlap.
class StartLine
{
public:
    explicit StartLine(int count)
        : m_waiting(count)
    {
    }

    void arriveAndWait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (--m_waiting == 0) {
            m_open.notify_all();
            return;
        }
        m_open.wait(lock, [this] { return m_waiting == 0; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_open;
    int m_waiting;
};

// Never dereferenced: the signals only carry the pointer.
Vesk::Device *tag(int i)
{
    static char tags[64];
    return reinterpret_cast<Vesk::Device *>(&tags[i]);
}

constexpr int kThreads = 8;

} // namespace

class tst_Threads : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // First: nothing may have called instance() before it in this process.
    void firstInstanceFromManyThreads();
    void connectAndEmitFromThreads_data();
    void connectAndEmitFromThreads();
    void connectFromThreadsThenEmitOnce();
};

void tst_Threads::firstInstanceFromManyThreads()
{
    const int count = 32;
    StartLine start(count);
    std::vector<Vesk::System *> seen(count, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&, i] {
            start.arriveAndWait();
            seen[i] = Vesk::System::instance();
        });
    }
    for (std::thread &t : threads)
        t.join();

    Vesk::System *one = Vesk::System::instance();
    QVERIFY(one);
    for (int i = 0; i < count; ++i)
        QCOMPARE(seen[i], one);
    // Built once, with nothing held and no slots.
    QCOMPARE(one->background(), nullptr);
    QCOMPARE(one->colorBufferHandle(), 0u);
    QVERIFY(one->deviceCreated.empty());
    QVERIFY(one->deviceDestroyed.empty());
}

void tst_Threads::connectAndEmitFromThreads_data()
{
    QTest::addColumn<bool>("created");
    QTest::newRow("deviceCreated") << true;
    QTest::newRow("deviceDestroyed") << false;
}

// Every thread connects, emits, and disconnects while the others do the same: no slot may
// miss an emission made after it was connected by the same thread, and none is left over.
void tst_Threads::connectAndEmitFromThreads()
{
    QFETCH(bool, created);
    Vesk::System *system = Vesk::System::instance();
    auto &signal = created ? system->deviceCreated : system->deviceDestroyed;
    auto &other = created ? system->deviceDestroyed : system->deviceCreated;

    const int emissions = 200;
    StartLine start(kThreads);
    std::vector<int> ownSeen(kThreads, 0);
    std::atomic<int> otherCalls { 0 };
    const auto otherConnection = other.connect([&](Vesk::Device *) { ++otherCalls; });
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            start.arriveAndWait();
            // Slots run on the emitting thread; each counts only the tag of its own thread.
            int &mine = ownSeen[i];
            const std::thread::id me = std::this_thread::get_id();
            boost::signals2::scoped_connection connection
                = signal.connect([&mine, me, i](Vesk::Device *device) {
                      if (std::this_thread::get_id() == me && device == tag(i))
                          ++mine;
                  });
            for (int k = 0; k < emissions; ++k)
                signal(tag(i));
        });
    }
    for (std::thread &t : threads)
        t.join();
    otherConnection.disconnect();

    for (int i = 0; i < kThreads; ++i)
        QCOMPARE(ownSeen[i], emissions);
    QCOMPARE(otherCalls.load(), 0);
    QVERIFY(signal.empty());
    QVERIFY(other.empty());
}

void tst_Threads::connectFromThreadsThenEmitOnce()
{
    Vesk::System *system = Vesk::System::instance();
    StartLine start(kThreads);
    std::vector<std::atomic<int>> calls(kThreads);
    std::vector<boost::signals2::connection> connections(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            start.arriveAndWait();
            connections[i] = system->deviceCreated.connect([&calls, i](Vesk::Device *device) {
                if (device == tag(42))
                    ++calls[i];
            });
        });
    }
    for (std::thread &t : threads)
        t.join();
    QCOMPARE(int(system->deviceCreated.num_slots()), kThreads);

    system->deviceCreated(tag(42));
    for (int i = 0; i < kThreads; ++i)
        QCOMPARE(calls[i].load(), 1);

    threads.clear();
    StartLine stop(kThreads);
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            stop.arriveAndWait();
            connections[i].disconnect();
        });
    }
    for (std::thread &t : threads)
        t.join();
    QVERIFY(system->deviceCreated.empty());
    system->deviceCreated(tag(42));
    for (int i = 0; i < kThreads; ++i)
        QCOMPARE(calls[i].load(), 1);
}

// No application window is needed, and none of Qt's GUI threads, which TSan cannot see into.
QTEST_GUILESS_MAIN(tst_Threads)
#include "tst_threads.moc"
