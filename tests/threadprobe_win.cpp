// Windows only: a DLL for tst_dllmain that counts the thread notifications its entry point is
// given. Built twice: as is, and with PROBE_DISABLES_THREAD_CALLS, which turns them off as
// Tessary's entry point does, CRT's TLS directory left out as in Tessary.
#include <windows.h>

namespace {
volatile LONG attaches = 0;
volatile LONG detaches = 0;
} // namespace

#if defined(PROBE_DISABLES_THREAD_CALLS) && defined(__MINGW32__)
extern "C" const PIMAGE_TLS_CALLBACK __dyn_tls_init_callback = nullptr;
#endif

extern "C" __declspec(dllexport) LONG probeThreadAttaches()
{
    return attaches;
}

extern "C" __declspec(dllexport) LONG probeThreadDetaches()
{
    return detaches;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
#if defined(PROBE_DISABLES_THREAD_CALLS)
        DisableThreadLibraryCalls(instance);
#else
        (void)instance;
#endif
    } else if (reason == DLL_THREAD_ATTACH) {
        InterlockedIncrement(&attaches);
    } else if (reason == DLL_THREAD_DETACH) {
        InterlockedIncrement(&detaches);
    }
    return TRUE;
}
