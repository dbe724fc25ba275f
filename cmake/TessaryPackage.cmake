# The binary packages, included with TESSARY_INSTALL. Everywhere: the CPack settings that make
# the install tree an archive (cpack -G ZIP in the build directory). On Windows two archives:
#   the SDK, what cmake --install gives (the library and, built against it, the stand-in, with
#     the docs and the build record), for a host that builds against Tessary with its own Qt;
#   the demo (component Demo, never in the plain install; CPackDemoConfig.cmake): the viewer in
#     one folder with every DLL it needs, stripped, for someone who wants to see it run.

if(WIN32)
    # The guide and the notes travel with the SDK, which is all a host team is given.
    install(FILES README.md CHANGELOG.md docs/integrating.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/Tessary COMPONENT Tessary)

    # The build record: what a host's own compiler, Qt and Boost must match, since Tessary's
    # interface is C++ classes and System's layout holds Boost.Signals2 members.
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -v ERROR_VARIABLE compiler_about OUTPUT_QUIET)
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -dumpmachine OUTPUT_VARIABLE compiler_target
        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0 OR NOT compiler_target)
        set(compiler_target ${CMAKE_SYSTEM_PROCESSOR}) # MSVC has no such option
    endif()
    set(thread_model unknown)
    if(compiler_about MATCHES "Thread model: ([^\n]+)")
        set(thread_model "${CMAKE_MATCH_1}")
    endif()
    # Debian's MinGW GCC names itself 12-posix, which CMake reads as 12.0.0.
    set(compiler_version "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}")
    if(compiler_about MATCHES "\n(gcc|clang) version ([^ \n]+)")
        set(compiler_version "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
    endif()
    # Which package the compiler came from, where a package manager knows (Debian's says 12.2.0).
    set(compiler_package)
    find_program(TESSARY_DPKG_QUERY dpkg-query)
    mark_as_advanced(TESSARY_DPKG_QUERY)
    if(TESSARY_DPKG_QUERY)
        get_filename_component(compiler_path "${CMAKE_CXX_COMPILER}" REALPATH)
        execute_process(COMMAND "${TESSARY_DPKG_QUERY}" -S "${compiler_path}" OUTPUT_VARIABLE owner
            RESULT_VARIABLE rc ERROR_QUIET)
        if(rc EQUAL 0 AND owner MATCHES "^([^:, ]+)(:[^:, ]+)?: ")
            set(owner "${CMAKE_MATCH_1}")
            execute_process(COMMAND "${TESSARY_DPKG_QUERY}" -W "-f=\${Version}" "${owner}"
                OUTPUT_VARIABLE version RESULT_VARIABLE rc ERROR_QUIET)
            if(rc EQUAL 0 AND version)
                set(compiler_package "\n            from the package ${owner} ${version}")
            endif()
        endif()
    endif()
    set(unwinder)
    if(MINGW)
        execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=libgcc_s_dw2-1.dll
            OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(IS_ABSOLUTE "${path}")
            set(unwinder ", exceptions: DWARF-2 (libgcc_s_dw2-1.dll)")
        endif()
    endif()
    get_filename_component(qt_prefix "${Qt5Core_DIR}/../../.." ABSOLUTE)
    set(qt_features)
    foreach(module core gui widgets opengl)
        set(pri "${qt_prefix}/mkspecs/modules/qt_lib_${module}.pri")
        set(disabled "(not recorded)")
        if(EXISTS "${pri}")
            file(STRINGS "${pri}" line REGEX "^QT\\.${module}\\.disabled_features *=")
            string(REGEX REPLACE "^[^=]*= *" "" disabled "${line}")
            if(disabled STREQUAL "")
                set(disabled "(none)")
            endif()
        endif()
        string(APPEND qt_features "  ${module}, turned off: ${disabled}\n")
    endforeach()
    set(qt_config "(not recorded)")
    if(EXISTS "${qt_prefix}/mkspecs/qconfig.pri")
        file(STRINGS "${qt_prefix}/mkspecs/qconfig.pri" line REGEX "^QT_CONFIG *\\+=")
        string(REGEX REPLACE "^[^=]*= *" "" qt_config "${line}")
    endif()
    set(tessary_build_record ${PROJECT_BINARY_DIR}/BUILD.txt)
    file(WRITE ${tessary_build_record} "Tessary ${PROJECT_VERSION} for ${CMAKE_SYSTEM_NAME} ${CMAKE_SYSTEM_PROCESSOR}, \
built against the ${TESSARY_HOST} host (${CMAKE_BUILD_TYPE} build).
A program that links this library must be built with the same compiler (and thread model), the
same Qt and the same Boost: Tessary's classes are C++ interfaces, and Vesk::System holds
Boost.Signals2 members in its public layout.

Compiler:   ${compiler_version} (${compiler_target}), thread model: ${thread_model}${unwinder}${compiler_package}
C++:        C++${CMAKE_CXX_STANDARD}
Qt:         ${Qt5Core_VERSION} (Core, Gui, Widgets, OpenGL)
  configured: ${qt_config}
${qt_features}libepoxy:   ${epoxy_VERSION}
Boost:      ${Boost_VERSION_STRING} (headers only: Signals2)
")
    install(FILES ${tessary_build_record} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/Tessary COMPONENT Tessary)
endif()

if(WIN32 AND TESSARY_WINDOWS_DEMO)
    if(NOT TARGET tessary_viewer)
        message(FATAL_ERROR "TESSARY_WINDOWS_DEMO needs the viewer: TESSARY_BUILD_EXAMPLES with the stand-in host")
    endif()
    # Qt's modules the viewer and the library link, and the platform plugin without which no Qt
    # window opens; libepoxy; the compiler's runtime.
    set(demo_targets tessary_viewer tessary_library tessary_host_standin Qt5::Core Qt5::Gui Qt5::Widgets
        Qt5::OpenGL)
    set(demo_dlls)
    find_file(TESSARY_EPOXY_DLL NAMES libepoxy-0.dll epoxy-0.dll
        HINTS "${epoxy_PREFIX}/bin" "${epoxy_LIBDIR}/../bin" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(NOT TESSARY_EPOXY_DLL)
        message(FATAL_ERROR "TESSARY_WINDOWS_DEMO: no libepoxy DLL under ${epoxy_PREFIX}/bin; "
            "set TESSARY_EPOXY_DLL, or turn TESSARY_WINDOWS_DEMO off")
    endif()
    list(APPEND demo_dlls ${TESSARY_EPOXY_DLL})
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
            list(APPEND demo_dlls "${path}")
        elseif(NOT dll MATCHES "libgcc_s_") # one of the two unwinders, by architecture
            message(FATAL_ERROR "TESSARY_WINDOWS_DEMO: ${CMAKE_CXX_COMPILER} does not know where ${dll} is")
        endif()
    endforeach()

    # One flat folder, everything stripped (libstdc++-6.dll alone is 21 MB with its symbols).
    # Qt looks for platforms/ beside the program, and qt.conf keeps it from looking anywhere
    # else, such as the plugins of another Qt installed above wherever the folder is unpacked.
    set(demo_dir ${PROJECT_BINARY_DIR}/demo)
    set(demo_commands COMMAND ${CMAKE_COMMAND} -E remove_directory ${demo_dir}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${demo_dir}/platforms)
    foreach(target IN LISTS demo_targets)
        list(APPEND demo_commands COMMAND ${CMAKE_STRIP} --strip-unneeded
            -o ${demo_dir}/$<TARGET_FILE_NAME:${target}> $<TARGET_FILE:${target}>)
    endforeach()
    foreach(file IN LISTS demo_dlls)
        get_filename_component(name "${file}" NAME)
        list(APPEND demo_commands COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${demo_dir}/${name} ${file})
    endforeach()
    list(APPEND demo_commands COMMAND ${CMAKE_STRIP} --strip-unneeded
        -o ${demo_dir}/platforms/$<TARGET_FILE_NAME:Qt5::QWindowsIntegrationPlugin>
        $<TARGET_FILE:Qt5::QWindowsIntegrationPlugin>)
    file(WRITE ${PROJECT_BINARY_DIR}/demo-qt.conf "[Paths]\nPlugins = .\n")
    # configure_file gives the template's lines CRLF endings, not those of a value put in.
    string(REGEX REPLACE "\n$" "" tessary_demo_qt_features "${qt_features}")
    string(REPLACE "\n" "\r\n" tessary_demo_qt_features "${tessary_demo_qt_features}")
    set(tessary_demo_qt_version ${Qt5Core_VERSION})
    configure_file(${PROJECT_SOURCE_DIR}/cmake/DemoReadme.txt.in ${PROJECT_BINARY_DIR}/demo-README.txt @ONLY NEWLINE_STYLE CRLF)
    list(APPEND demo_commands
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_BINARY_DIR}/demo-qt.conf ${demo_dir}/qt.conf
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_BINARY_DIR}/demo-README.txt ${demo_dir}/README.txt
        COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/demo.stamp)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/demo.stamp ${demo_commands}
        DEPENDS ${demo_targets} ${demo_dlls}
            ${PROJECT_BINARY_DIR}/demo-README.txt ${PROJECT_BINARY_DIR}/demo-qt.conf
        COMMENT "Making the demo folder"
        VERBATIM)
    add_custom_target(tessary_demo ALL DEPENDS ${PROJECT_BINARY_DIR}/demo.stamp)
    install(DIRECTORY ${demo_dir}/ DESTINATION . COMPONENT Demo EXCLUDE_FROM_ALL)
endif()

# One archive of everything installed, only for the top-level project, where CPack's settings
# are not a host's. Built against the stand-in, the archive holds the stand-in too, without
# which the library does not load: its name says so. On Windows it is the SDK, beside the demo.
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
set(tessary_package_base Tessary-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
set(tessary_package_kind)
if(WIN32)
    set(tessary_package_kind -sdk)
endif()
set(CPACK_PACKAGE_FILE_NAME ${tessary_package_base}${tessary_package_host}${tessary_package_kind})
set(CPACK_SOURCE_GENERATOR "")
include(CPack)

# The demo's archive: the same settings, the component Demo alone, at the archive's top.
if(WIN32 AND TESSARY_WINDOWS_DEMO)
    file(WRITE ${PROJECT_BINARY_DIR}/CPackDemoConfig.cmake
        "include(\"${PROJECT_BINARY_DIR}/CPackConfig.cmake\")\n"
        "set(CPACK_INSTALL_CMAKE_PROJECTS \"${PROJECT_BINARY_DIR};${PROJECT_NAME};Demo;/\")\n"
        "set(CPACK_PACKAGE_FILE_NAME \"${tessary_package_base}-demo\")\n")
endif()
