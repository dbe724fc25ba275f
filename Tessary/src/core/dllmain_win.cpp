// Windows only: the DLL's entry point. Tessary keeps no per-thread state, so the loader need
// not call in for every thread that starts or ends.
#if defined(_WIN32)
#include <windows.h>

#if defined(__MINGW32__)
// The loader refuses DisableThreadLibraryCalls for a DLL with a TLS directory, and MinGW's
// DLL startup brings one for TLS initialisers and callbacks that nothing here has (GCC keeps
// thread_local in emulated TLS). Its startup looks for this callback; defined here, the CRT's
// TLS support (tlssup.o) stays out, and a second definition, if something still needs it,
// stops the link.
extern "C" const PIMAGE_TLS_CALLBACK __dyn_tls_init_callback = nullptr;
#endif

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        DisableThreadLibraryCalls(instance);
    return TRUE;
}
#endif
