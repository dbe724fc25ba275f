# Tessary built against a host that is not the stand-in: the second host of tests/externalhost
# is built and installed into a staging prefix; Tessary is configured from the source tree
# against the installed host, built and installed into the same prefix; the package must hold no file of the
# stand-in and the library must need the host's library and nothing of the stand-in; then the
# consumer project uses the package and checks, through the host's own record, that the calls
# reached it. Run by CTest with -DSOURCE_DIR -DWORK_DIR, see PackageCheck.cmake for the rest.
include(${CMAKE_CURRENT_LIST_DIR}/PackageCheck.cmake)
file(REMOVE_RECURSE "${WORK_DIR}")
# One prefix for both, as a system's /usr: CMake exports include directories inside the source
# tree (the build directory may be there) only when they are inside the install prefix.
set(stage "${WORK_DIR}/stage")

check_sanitizer_flags(ON)
check_run("host configure" "${CMAKE_COMMAND}" -S "${SOURCE_DIR}/tests/externalhost" -B "${WORK_DIR}/host-build"
    ${check_configure_args})
check_run("host build" "${CMAKE_COMMAND}" --build "${WORK_DIR}/host-build" --parallel ${check_jobs})
check_run("host install" "${CMAKE_COMMAND}" --install "${WORK_DIR}/host-build" --prefix "${stage}")
# What a library links against: the shared object, or on Windows the DLL's import library.
if(TARGET_WINDOWS)
    set(host_link_name libexternal-host.dll.a)
else()
    set(host_link_name libexternal-host.so)
endif()
file(GLOB host_library "${stage}/lib*/${host_link_name}")
if(NOT host_library)
    message(FATAL_ERROR "the host installed no ${host_link_name} under ${stage}")
endif()

# Tessary sets its own sanitizer flags from TESSARY_SANITIZE.
check_sanitizer_flags(OFF)
set(build "${WORK_DIR}/tessary-build")
check_run("Tessary configure" "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${build}" ${check_configure_args}
    "-DCMAKE_INSTALL_PREFIX=${stage}" -DTESSARY_HOST=external
    "-DTESSARY_HOST_INCLUDE_DIRS=${stage}/include/externalhost"
    "-DTESSARY_HOST_LIBRARIES=${host_library}"
    -DTESSARY_BUILD_TESTS=OFF -DTESSARY_BUILD_BENCHMARKS=OFF -DTESSARY_BUILD_EXAMPLES=OFF
    -DTESSARY_WARNINGS_AS_ERRORS=ON "-DTESSARY_SANITIZE=${SANITIZE}")
check_run("Tessary build" "${CMAKE_COMMAND}" --build "${build}" --parallel ${check_jobs})
check_run("Tessary install" "${CMAKE_COMMAND}" --install "${build}")

check_manifest("${build}/install_manifest.txt" "${stage}" installed)
check_no_standin("the package built against the external host" ${installed})
check_shared_library_regex(libTessary 0 library_regex)
check_has("the package built against the external host" "${installed}"
    "${library_regex}" "^include/Vesk/Device\\.h$" "^include/Vesk/Version\\.h$"
    "/cmake/Tessary/TessaryConfig\\.cmake$" "/cmake/Tessary/TessaryConfigVersion\\.cmake$"
    "/cmake/Tessary/TessaryTargets\\.cmake$")

# The libraries the installed library loads: the ELF NEEDED entries, or a DLL's imports.
if(TARGET_WINDOWS)
    set(library "${stage}/bin/libTessary.dll")
    set(host_soname libexternal-host\\.dll)
    execute_process(COMMAND "${OBJDUMP}" -p "${library}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
    string(REGEX MATCHALL "DLL Name: [^\n]*" needed "${dynamic}")
else()
    find_program(READELF readelf)
    if(NOT READELF)
        message(FATAL_ERROR "no readelf (Debian package binutils)")
    endif()
    file(GLOB library "${stage}/lib*/libTessary.so.0")
    set(host_soname "\\[libexternal-host\\.so\\.1\\]")
    execute_process(COMMAND "${READELF}" -d "${library}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
    string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]*\\]" needed "${dynamic}")
endif()
if(rc)
    message(FATAL_ERROR "reading the dependencies of ${library} failed: ${rc}")
endif()
if(NOT needed MATCHES "${host_soname}")
    message(FATAL_ERROR "the installed libTessary does not need the external host's library: ${needed}")
endif()
if(needed MATCHES "standin")
    message(FATAL_ERROR "the installed libTessary needs the stand-in: ${needed}")
endif()

check_sanitizer_flags(ON)
check_run("consumer configure" "${CMAKE_COMMAND}" -S "${SOURCE_DIR}/tests/externalhost/consumer"
    -B "${WORK_DIR}/consumer-build" ${check_configure_args} "-DCMAKE_PREFIX_PATH=${stage}")
check_run("consumer build" "${CMAKE_COMMAND}" --build "${WORK_DIR}/consumer-build" --parallel ${check_jobs})
check_program("consumer run" "${WORK_DIR}/consumer-build/consumer")
