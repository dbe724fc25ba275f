// Windows only: the DLL's entry point turns off the loader's thread notifications. Each DLL is
// loaded with LoadLibrary, threads start and end while it is in, and it is freed. What the
// loader records for the DLL says whether it will notify; two probe DLLs, one that keeps the
// notifications and one that turns them off, show that this record and what the loader then
// delivers agree.

#include <QtTest>

#include <windows.h>
#include <winternl.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 8;

// The loader entry's Flags word, and its bits. winternl.h leaves the word reserved; it follows
// BaseDllName, at byte 0x34 of a 32-bit entry.
constexpr std::size_t kFlagsOffset = 0x34;
constexpr ULONG kImageIsDll = 0x00000004;
constexpr ULONG kNoThreadCalls = 0x00040000; // set by a DisableThreadLibraryCalls that took

bool loaderFlags(HMODULE module, ULONG *flags)
{
    static_assert(sizeof(void *) == 4, "the entry's layout is the 32-bit one");
    PROCESS_BASIC_INFORMATION process = {};
    const NTSTATUS status = NtQueryInformationProcess(
        GetCurrentProcess(), ProcessBasicInformation, &process, sizeof(process), nullptr);
    if (status != 0)
        return false;
    LIST_ENTRY *head = &process.PebBaseAddress->Ldr->InMemoryOrderModuleList;
    for (LIST_ENTRY *link = head->Flink; link != head; link = link->Flink) {
        const auto *entry = CONTAINING_RECORD(link, LDR_DATA_TABLE_ENTRY, InMemoryOrderLinks);
        if (entry->DllBase == module) {
            std::memcpy(flags, reinterpret_cast<const char *>(entry) + kFlagsOffset, sizeof(*flags));
            return true;
        }
    }
    return false;
}

void startAndJoinThreads()
{
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([] { Sleep(1); });
    for (std::thread &thread : threads)
        thread.join();
}

using Counter = LONG (*)();

// Through void(*)(), the one function type a cast from FARPROC may go through unremarked.
template <typename Function> Function entry(HMODULE module, const char *name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

} // namespace

class tst_DllMain : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void threadNotifications_data();
    void threadNotifications();
};

void tst_DllMain::threadNotifications_data()
{
    QTest::addColumn<QString>("dll");
    QTest::addColumn<bool>("counts"); // a probe, which counts what its entry point is given
    QTest::addColumn<bool>("turnedOff");
    QTest::newRow("probe that keeps them") << QStringLiteral(NOTIFIED_PROBE) << true << false;
    QTest::newRow("probe that turns them off") << QStringLiteral(QUIET_PROBE) << true << true;
    QTest::newRow("Tessary") << QStringLiteral(TESSARY_DLL) << false << true;
}

void tst_DllMain::threadNotifications()
{
    QFETCH(QString, dll);
    QFETCH(bool, counts);
    QFETCH(bool, turnedOff);
    const auto name = reinterpret_cast<const wchar_t *>(dll.utf16());
    QVERIFY2(!GetModuleHandleW(name), "loaded before the test loads it");

    // Beside this program, as the build puts every DLL.
    const HMODULE module = LoadLibraryW(name);
    QVERIFY2(module, qPrintable(QStringLiteral("LoadLibrary failed: %1").arg(GetLastError())));
    Counter attaches = nullptr;
    Counter detaches = nullptr;
    if (counts) {
        attaches = entry<Counter>(module, "probeThreadAttaches");
        detaches = entry<Counter>(module, "probeThreadDetaches");
        QVERIFY(attaches && detaches);
    }
    const LONG attachesBefore = counts ? attaches() : 0;
    const LONG detachesBefore = counts ? detaches() : 0;

    startAndJoinThreads();

    ULONG flags = 0;
    QVERIFY(loaderFlags(module, &flags));
    QVERIFY2(flags & kImageIsDll, "not the loader's Flags word");
    QCOMPARE(bool(flags & kNoThreadCalls), turnedOff);
    if (counts) {
        QCOMPARE(attaches() - attachesBefore, turnedOff ? 0 : kThreads);
        QCOMPARE(detaches() - detachesBefore, turnedOff ? 0 : kThreads);
    }

    // Freed, the DLL leaves the process: nothing it started keeps it in.
    QVERIFY(FreeLibrary(module));
    QVERIFY2(!GetModuleHandleW(name), "still loaded after FreeLibrary");
}

QTEST_GUILESS_MAIN(tst_DllMain)
#include "tst_dllmain_win.moc"
