#pragma once

/// \file
/// The export macro of the Tessary library.

#include <QtCore/qglobal.h>

/// \def TESSARY_EXPORT
/// Marks a class as part of the library's interface: exported while the library itself is
/// built (with \c TESSARY_BUILD_LIBRARY defined), imported everywhere else.
#if defined(TESSARY_BUILD_LIBRARY)
#define TESSARY_EXPORT Q_DECL_EXPORT
#else
#define TESSARY_EXPORT Q_DECL_IMPORT
#endif
