#pragma once

/// \file
/// Export macro of the host-side libraries. The real host ships its own; a host library built
/// from these declarations (the stand-in in ../standin) defines HOST_BUILD_LIBRARY.
#include <QtCore/qglobal.h>

/// Marks a host declaration: exported while a host library is built, imported everywhere else.

#if defined(HOST_BUILD_LIBRARY)
#define HOST_EXPORT Q_DECL_EXPORT
#else
#define HOST_EXPORT Q_DECL_IMPORT
#endif
