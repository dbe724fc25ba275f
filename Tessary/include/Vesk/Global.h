#pragma once

#include <QtCore/qglobal.h>

#if defined(TESSARY_BUILD_LIBRARY)
#  define TESSARY_EXPORT Q_DECL_EXPORT
#else
#  define TESSARY_EXPORT Q_DECL_IMPORT
#endif
