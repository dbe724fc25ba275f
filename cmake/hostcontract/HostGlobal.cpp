// The export macro arrangement of the host's headers, as the integration guide gives it. Tessary
// never names HOST_EXPORT or HostGlobal.h, so nothing here is probed: the host may spell its
// own. What matters is that Tessary, which builds no host library, sees every host declaration
// as an import (on Windows, variables cannot be reached otherwise).

//| #pragma once
//|
//| // Export macro of the host's libraries: exported while a host library is built, imported
//| // everywhere else, Tessary and the host's application included.
//| #include <QtCore/qglobal.h>
//|
//| #if defined(HOST_BUILD_LIBRARY)
//| #define HOST_EXPORT Q_DECL_EXPORT
//| #else
//| #define HOST_EXPORT Q_DECL_IMPORT
//| #endif
