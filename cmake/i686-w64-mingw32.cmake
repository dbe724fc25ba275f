# 32-bit Windows, cross-built with MinGW-w64 (posix threads) against the Qt and libepoxy that
# scripts/build-win32-deps puts into its cache; programs run under Wine (scripts/wine-run).
# The cache directory comes from TESSARY_WIN32_DEPS (environment or cache variable).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

if(NOT TESSARY_WIN32_DEPS)
    # The script that fills the cache says where it is.
    execute_process(COMMAND "${CMAKE_CURRENT_LIST_DIR}/../scripts/build-win32-deps" --where
        OUTPUT_VARIABLE TESSARY_WIN32_DEPS OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
set(TESSARY_WIN32_DEPS "${TESSARY_WIN32_DEPS}" CACHE PATH "Cross-built Qt and libepoxy for Windows")
# Try-compile projects see the same directory.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TESSARY_WIN32_DEPS)

# Keep a prefix path passed in (the package checks pass their staging prefix).
list(APPEND CMAKE_PREFIX_PATH "${TESSARY_WIN32_DEPS}/qt" "${TESSARY_WIN32_DEPS}/epoxy")
# Every prefix is a root too: finding is confined to the roots, away from the Linux system's.
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH} "${TESSARY_WIN32_DEPS}/boost" /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Boost is header-only and has a directory of its own, away from the system's includes.
set(Boost_INCLUDE_DIR "${TESSARY_WIN32_DEPS}/boost/include")
set(Boost_NO_BOOST_CMAKE ON)
set(Boost_NO_SYSTEM_PATHS ON)
set(ENV{PKG_CONFIG_LIBDIR} "${TESSARY_WIN32_DEPS}/epoxy/lib/pkgconfig")

# Wine, told where the cross-built Qt is, whatever the environment of the test run.
get_filename_component(tessary_source_dir "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND}" -E env "TESSARY_WIN32_DEPS=${TESSARY_WIN32_DEPS}"
    "${tessary_source_dir}/scripts/wine-run")
