# Installs this build into a staging prefix component by component, then configures, builds
# and runs the consumer project against the installed package: without the HostStandin
# component the package must refuse, with it the consumer must work. Then does the same with
# the archive cpack makes of it, unpacked, as a host is given it (on Windows, the SDK: no Qt or
# compiler runtime of its own, which the host brings). Run by CTest with
# -DBUILD_DIR -DSOURCE_DIR -DWORK_DIR, see PackageCheck.cmake for the rest.
include(${CMAKE_CURRENT_LIST_DIR}/PackageCheck.cmake)
file(REMOVE_RECURSE "${WORK_DIR}")
set(stage "${WORK_DIR}/stage")
set(package "${WORK_DIR}/package")
check_sanitizer_flags(ON)

# Everything the build installs, to compare the components with.
check_run("install" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${package}")
check_manifest("${BUILD_DIR}/install_manifest.txt" "${package}" all)

check_run("install of Tessary" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${stage}" --component Tessary)
check_manifest("${BUILD_DIR}/install_manifest_Tessary.txt" "${stage}" product)
check_no_standin("component Tessary" ${product})
check_shared_library_regex(libTessary 0 library_regex)
check_has("component Tessary" "${product}" "${library_regex}" "^include/Vesk/Version\\.h$"
    "/cmake/Tessary/TessaryConfig\\.cmake$" "/cmake/Tessary/TessaryTargets\\.cmake$")
if(TARGET_WINDOWS)
    # The import library a host links, beside the package config that names it; the guide, the
    # notes and the build record a host team matches its own Qt, Boost and compiler to; the
    # DLL's debug information beside it, in a file of its own.
    check_has("component Tessary" "${product}" "^lib/libTessary\\.dll\\.a$" "^bin/libTessary\\.dll\\.debug$"
        "^share/doc/Tessary/README\\.md$" "^share/doc/Tessary/integrating\\.md$"
        "^share/doc/Tessary/CHANGELOG\\.md$" "^share/doc/Tessary/LICENSE$" "^share/doc/Tessary/BUILD\\.txt$")
    execute_process(COMMAND "${OBJDUMP}" -h "${stage}/bin/libTessary.dll" OUTPUT_VARIABLE sections RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0 OR sections MATCHES "\\.debug_" OR NOT sections MATCHES "\\.gnu_debuglink")
        message(FATAL_ERROR "the installed libTessary.dll is not stripped, or names no debug file (${rc}):\n${sections}")
    endif()
    # Each value read from the build, not left unrecorded.
    file(READ "${stage}/share/doc/Tessary/BUILD.txt" record)
    foreach(regex "\nCompiler: +gcc [0-9][^ ]* \\(i686-w64-mingw32\\), thread model: posix, exceptions: DWARF-2 "
            "\nQt: +5\\.[0-9]+\\.[0-9]+ " "\n  widgets, turned off: [^\n]*filedialog" "\nlibepoxy: +1\\.[0-9]+\\.[0-9]+\n"
            "\nBoost: +1\\.[0-9]+\\.[0-9]+ ")
        if(NOT record MATCHES "${regex}")
            message(FATAL_ERROR "the build record has nothing matching '${regex}':\n${record}")
        endif()
    endforeach()
endif()

# The library needs the stand-in at run time: without its component the package says so.
set(consumer_args -S "${SOURCE_DIR}/examples/consumer" ${check_configure_args} "-DCMAKE_PREFIX_PATH=${stage}")
execute_process(COMMAND "${CMAKE_COMMAND}" ${consumer_args} -B "${WORK_DIR}/refused"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REGEX REPLACE "[ \n]+" " " out "${out}") # CMake wraps the message
if(rc EQUAL 0 OR NOT out MATCHES "component HostStandin is not installed")
    message(FATAL_ERROR "without the HostStandin component the package did not refuse: ${out}")
endif()

check_run("install of HostStandin" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${stage}"
    --component HostStandin)
check_manifest("${BUILD_DIR}/install_manifest_HostStandin.txt" "${stage}" standin)
check_shared_library_regex(libtessary-host-standin 0 standin_regex)
check_has("component HostStandin" "${standin}" "${standin_regex}"
    "^include/host/Standin\\.h$" "^include/host/KoDi/Kernel\\.h$"
    "/cmake/Tessary/TessaryHostStandinTargets\\.cmake$")
foreach(f IN LISTS standin)
    if(f MATCHES "Vesk|libTessary|TessaryConfig")
        message(FATAL_ERROR "component HostStandin installs a file of the library: ${f}")
    endif()
endforeach()
# A host brings its own Qt and compiler runtime: the trimmed Qt of the tests and the demo, or any
# other DLL that is not Tessary's, in the SDK would be loaded in place of the host's.
foreach(f IN LISTS all)
    if(f MATCHES "Qt5|platforms/|qt\\.conf|epoxy|libstdc|libgcc|winpthread|viewer")
        message(FATAL_ERROR "the install holds a file that is not the library's nor the stand-in's: ${f}")
    endif()
endforeach()

# Every installed file belongs to one of the components.
set(components ${product} ${standin})
list(SORT components)
if(NOT components STREQUAL all)
    message(FATAL_ERROR "the components install other files than the whole install:\n  components: ${components}\n  whole: ${all}")
endif()

check_run("consumer configure" "${CMAKE_COMMAND}" ${consumer_args} -B "${WORK_DIR}/build")
check_run("consumer build" "${CMAKE_COMMAND}" --build "${WORK_DIR}/build" --parallel ${check_jobs})
check_program("consumer run" "${WORK_DIR}/build/consumer")
check_program("stand-in consumer run" "${WORK_DIR}/build/consumer_standin")

# The archive a host is given: cpack's ZIP, holding exactly what the whole install holds,
# unpacked and used on its own.
check_archive("the archive" "${BUILD_DIR}/CPackConfig.cmake" "\\.zip$" "${all}" unpacked_root)

set(archive_build "${WORK_DIR}/archive-build")
check_run("consumer configure against the archive" "${CMAKE_COMMAND}" -S "${SOURCE_DIR}/examples/consumer"
    ${check_configure_args} "-DCMAKE_PREFIX_PATH=${unpacked_root}" -B "${archive_build}")
check_run("consumer build against the archive" "${CMAKE_COMMAND}" --build "${archive_build}" --parallel ${check_jobs})
# Elsewhere the programs find the archive's libraries through their build RPATH. On Windows, as
# a host's own program runs: the archive's bin on its path beside the host's own Qt and compiler
# runtime, here those of the cross-built Qt SDK it was built against.
if(TARGET_WINDOWS)
    set(check_dll_dirs "${unpacked_root}/bin")
endif()
check_program("consumer run from the archive" "${archive_build}/consumer")
check_program("stand-in consumer run from the archive" "${archive_build}/consumer_standin")
