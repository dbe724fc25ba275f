# The binary package, included with TESSARY_INSTALL: on Windows the DLLs the library needs at
# run time, installed beside it (component Runtime), and the CPack settings that make the
# install tree an archive (cpack -G ZIP in the build directory).

if(WIN32)
    # A host with its own Qt and compiler runtime turns this off and ships those itself.
    option(TESSARY_INSTALL_RUNTIME
        "Install the Qt, libepoxy and compiler runtime DLLs the library needs into bin (component Runtime)" ${MINGW})
endif()

if(WIN32 AND TESSARY_INSTALL_RUNTIME)
    # Qt's modules the library links, and the platform plugin without which no Qt window
    # opens. qt.conf points Qt at the plugins beside a program in bin, in place of the path
    # built into Qt, which names the machine Qt was built on.
    set(tessary_runtime_dlls)
    foreach(module Core Gui Widgets OpenGL)
        list(APPEND tessary_runtime_dlls $<TARGET_FILE:Qt5::${module}>)
    endforeach()
    find_file(TESSARY_EPOXY_DLL NAMES libepoxy-0.dll epoxy-0.dll
        HINTS "${epoxy_PREFIX}/bin" "${epoxy_LIBDIR}/../bin" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(NOT TESSARY_EPOXY_DLL)
        message(FATAL_ERROR "TESSARY_INSTALL_RUNTIME: no libepoxy DLL under ${epoxy_PREFIX}/bin; "
            "set TESSARY_EPOXY_DLL, or turn TESSARY_INSTALL_RUNTIME off")
    endif()
    list(APPEND tessary_runtime_dlls ${TESSARY_EPOXY_DLL})
    if(MINGW)
        # GCC's C++ runtime, its unwinder and the posix threads under them: the compiler knows
        # where its own are.
        get_filename_component(compiler_dir "${CMAKE_CXX_COMPILER}" DIRECTORY)
        foreach(dll libstdc++-6.dll libgcc_s_dw2-1.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
            execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${dll}
                OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
            if(NOT IS_ABSOLUTE "${path}" AND EXISTS "${compiler_dir}/${dll}")
                set(path "${compiler_dir}/${dll}") # a native MinGW keeps them beside gcc
            endif()
            if(IS_ABSOLUTE "${path}" AND EXISTS "${path}")
                get_filename_component(path "${path}" ABSOLUTE)
                list(APPEND tessary_runtime_dlls "${path}")
            elseif(NOT dll MATCHES "libgcc_s_") # one of the two unwinders, by architecture
                message(FATAL_ERROR "TESSARY_INSTALL_RUNTIME: ${CMAKE_CXX_COMPILER} does not know where ${dll} is")
            endif()
        endforeach()
    endif()
    install(FILES ${tessary_runtime_dlls} DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
    install(FILES $<TARGET_FILE:Qt5::QWindowsIntegrationPlugin>
        DESTINATION ${CMAKE_INSTALL_BINDIR}/platforms COMPONENT Runtime)
    file(WRITE ${PROJECT_BINARY_DIR}/qt.conf "[Paths]\nPlugins = .\n")
    install(FILES ${PROJECT_BINARY_DIR}/qt.conf DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
endif()

# One archive of everything installed, only for the top-level project, where CPack's settings
# are not a host's. Built against the stand-in, the archive holds the stand-in too, without
# which the library does not load: its name says so.
if(NOT tessary_top_level)
    return()
endif()
set(CPACK_PACKAGE_NAME Tessary)
set(CPACK_PACKAGE_VENDOR Tessary)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Joins a host's display kernel to Qt 5's Graphics View and OpenGL")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR ZIP)
set(tessary_package_host)
if(TESSARY_HOST STREQUAL "standin")
    set(tessary_package_host -standin)
endif()
set(CPACK_PACKAGE_FILE_NAME
    Tessary-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}${tessary_package_host})
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
