#pragma once

// Export macro of the host-side libraries. The real host ships its own; the stand-in
// in ../standin is built with HOST_BUILD_STANDIN defined.
#include <QtCore/qglobal.h>

#if defined(HOST_BUILD_STANDIN)
#  define HOST_EXPORT Q_DECL_EXPORT
#else
#  define HOST_EXPORT Q_DECL_IMPORT
#endif
