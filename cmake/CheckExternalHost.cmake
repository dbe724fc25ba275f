# Tessary built against a host that is not the stand-in: the second host of tests/externalhost,
# five libraries and a CMake package (ExternalHost, targets HostK::*), installed into a prefix
# of its own. In one build directory, reconfigured so that each step after the first relinks
# only:
#   1. plain paths, the kernel's library only: the library's link must fail, naming the
#      symbols of the four libraries left out;
#   2. plain paths, all five: the library and the minimal host program build; the program's
#      frame is saved, and the installed library's RUNPATH reaches the host only inside the
#      prefix, relative to itself;
#   3. the host's package and its targets: installed into a prefix of its own, the package must
#      name the host's package and targets and no path of this machine, and the library must
#      need the host's libraries and nothing of the stand-in.
# Then both prefixes are moved elsewhere, and the consumer project, configured against the
# moved prefixes, checks through the host's own record that the calls reached it; a program of
# its own checks the minimal program's frame for the host's world. Run by CTest with
# -DSOURCE_DIR -DWORK_DIR, see PackageCheck.cmake for the rest.
include(${CMAKE_CURRENT_LIST_DIR}/PackageCheck.cmake)
file(REMOVE_RECURSE "${WORK_DIR}")
set(host_prefix "${WORK_DIR}/host")
set(tessary_prefix "${WORK_DIR}/tessary")

check_sanitizer_flags(ON)
check_run("host configure" "${CMAKE_COMMAND}" -S "${SOURCE_DIR}/tests/externalhost" -B "${WORK_DIR}/host-build"
    ${check_configure_args})
check_run("host build" "${CMAKE_COMMAND}" --build "${WORK_DIR}/host-build" --parallel ${check_jobs})
check_run("host install" "${CMAKE_COMMAND}" --install "${WORK_DIR}/host-build" --prefix "${host_prefix}")
# What a library links against: the shared object, or on Windows the DLL's import library.
set(host_names kernel engine objects documents base)
set(host_libraries)
foreach(name IN LISTS host_names)
    if(TARGET_WINDOWS)
        set(link_name libexternal-host-${name}.dll.a)
    else()
        set(link_name libexternal-host-${name}.so)
    endif()
    file(GLOB library "${host_prefix}/lib*/${link_name}")
    if(NOT library)
        message(FATAL_ERROR "the host installed no ${link_name} under ${host_prefix}")
    endif()
    list(APPEND host_libraries "${library}")
endforeach()
list(GET host_libraries 0 kernel_library)
# A list keeps its separators through check_run's arguments only escaped.
string(REPLACE ";" "\\;" host_libraries "${host_libraries}")

# Tessary sets its own sanitizer flags from TESSARY_SANITIZE.
check_sanitizer_flags(OFF)
set(build "${WORK_DIR}/tessary-build")
set(tessary_args -S "${SOURCE_DIR}" -B "${build}" ${check_configure_args} -DTESSARY_HOST=external
    "-DCMAKE_PREFIX_PATH=${host_prefix}" -DTESSARY_BUILD_TESTS=OFF -DTESSARY_BUILD_BENCHMARKS=OFF
    -DTESSARY_BUILD_EXAMPLES=ON -DTESSARY_WARNINGS_AS_ERRORS=ON "-DTESSARY_SANITIZE=${SANITIZE}")

# 1. A partial host: the library's own link names what is missing, one library at a time as
# the linker reports them (demangled on ELF, mangled behind __imp_ on Windows).
check_run("Tessary configure against the kernel only" "${CMAKE_COMMAND}" ${tessary_args}
    "-DCMAKE_INSTALL_PREFIX=${host_prefix}" "-DTESSARY_HOST_INCLUDE_DIRS=${host_prefix}/include/externalhost"
    "-DTESSARY_HOST_LIBRARIES=${kernel_library}")
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${build}" --parallel ${check_jobs} --target tessary_library
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0)
    message(FATAL_ERROR "the library linked against the host's kernel alone:\n${out}")
endif()
# Row: library, then a symbol of it that the library uses.
set(missing
    "engine KoGe(::|17)FramebufferObject"
    "objects VgOm"
    "documents Ds(::|6)System(::|8)instance"
    "base Ap(::|4)Base(::|8)instance")
foreach(row IN LISTS missing)
    string(REGEX REPLACE " .*" "" name "${row}")
    string(REGEX REPLACE "^[^ ]* " "" symbol "${row}")
    if(NOT out MATCHES "undefined reference to [^\n]*${symbol}")
        message(FATAL_ERROR "the library's link without the host's ${name} library did not name "
            "its symbol (${symbol}) as undefined:\n${out}")
    endif()
endforeach()
if(NOT out MATCHES "libTessary")
    message(FATAL_ERROR "the failed link was not the library's:\n${out}")
endif()

# 2. The whole host by plain paths; the minimal program's frame, checked by the consumer below.
check_run("Tessary configure against the whole host" "${CMAKE_COMMAND}" ${tessary_args}
    "-DTESSARY_HOST_LIBRARIES=${host_libraries}")
check_run("Tessary build" "${CMAKE_COMMAND}" --build "${build}" --parallel ${check_jobs})
set(frame "${WORK_DIR}/minimal.png")
if(TARGET_WINDOWS)
    set(check_dll_dirs "${host_prefix}/bin")
    check_program("minimal run" "${build}/bin/tessary-minimal" --screenshot "Z:${frame}")
else()
    check_program("minimal run" "${build}/examples/minimal/tessary-minimal" --screenshot "${frame}")
endif()
if(NOT EXISTS "${frame}")
    message(FATAL_ERROR "the minimal program saved no frame ${frame}")
endif()

# A library's ELF dynamic section, as readelf prints it.
function(check_dynamic_section library out)
    find_program(READELF readelf)
    if(NOT READELF)
        message(FATAL_ERROR "no readelf (Debian package binutils)")
    endif()
    execute_process(COMMAND "${READELF}" -d "${library}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
    if(rc)
        message(FATAL_ERROR "reading the dynamic section of ${library} failed: ${rc}")
    endif()
    set(${out} "${dynamic}" PARENT_SCOPE)
endfunction()

# The RUNPATH in a dynamic section; empty for a DLL, which has none: Windows finds a DLL's DLLs
# beside the program or on the PATH.
function(check_runpath dynamic out)
    string(REGEX MATCHALL "\\((RUNPATH|RPATH)\\)[^\n]*\\[[^]\n]*\\]" paths "${dynamic}")
    set(${out} "${paths}" PARENT_SCOPE)
endfunction()

# Installed into the host's own prefix (staged), the library finds the host's libraries beside it.
# Not on Windows: a DLL has no RUNPATH; it finds its DLLs beside the program or on the PATH.
if(NOT TARGET_WINDOWS)
    check_run("Tessary install into the host's prefix" "${CMAKE_COMMAND}" -E env "DESTDIR=${WORK_DIR}/staged"
        "${CMAKE_COMMAND}" --install "${build}")
    file(GLOB library "${WORK_DIR}/staged${host_prefix}/lib*/libTessary.so.0")
    check_dynamic_section("${library}" dynamic)
    check_runpath("${dynamic}" runpath)
    if(NOT runpath MATCHES "^\\(RUNPATH\\)[^[]*\\[\\$ORIGIN\\]$")
        message(FATAL_ERROR "installed beside the host, libTessary's RUNPATH is not [$ORIGIN]: ${runpath}")
    endif()
endif()

# 3. The host by its package, installed into a prefix of its own.
set(host_targets)
foreach(name IN LISTS host_names)
    list(APPEND host_targets HostK::${name})
endforeach()
string(REPLACE ";" "\\;" host_targets "${host_targets}")
check_run("Tessary configure against the host's package" "${CMAKE_COMMAND}" ${tessary_args}
    "-DCMAKE_INSTALL_PREFIX=${tessary_prefix}" -DTESSARY_HOST_PACKAGE=ExternalHost
    -DTESSARY_HOST_INCLUDE_DIRS= "-DTESSARY_HOST_LIBRARIES=${host_targets}")
check_run("Tessary build against the package" "${CMAKE_COMMAND}" --build "${build}" --parallel ${check_jobs})
check_run("Tessary install" "${CMAKE_COMMAND}" --install "${build}")

check_manifest("${build}/install_manifest.txt" "${tessary_prefix}" installed)
check_no_standin("the package built against the external host" ${installed})
check_shared_library_regex(libTessary 0 library_regex)
check_has("the package built against the external host" "${installed}"
    "${library_regex}" "^include/Vesk/Device\\.h$" "^include/Vesk/Version\\.h$"
    "/cmake/Tessary/TessaryConfig\\.cmake$" "/cmake/Tessary/TessaryConfigVersion\\.cmake$"
    "/cmake/Tessary/TessaryTargets\\.cmake$")
# Nothing of the host is installed with the library: its headers come with its package.
foreach(f IN LISTS installed)
    if(f MATCHES "KoDi|VsUiEvent|external-host")
        message(FATAL_ERROR "the package installs a file of the host: ${f}")
    endif()
endforeach()

# The package refers to the host by its package and targets, never by a path of this machine.
file(GLOB package_files "${tessary_prefix}/lib*/cmake/Tessary/*.cmake")
set(package_text)
foreach(f IN LISTS package_files)
    file(READ "${f}" text)
    string(FIND "${text}" "${WORK_DIR}" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "the installed ${f} names a path of the build machine (${WORK_DIR}):\n${text}")
    endif()
    string(APPEND package_text "${text}")
endforeach()
foreach(expected "find_dependency\\(\\\${_tessary_host_package}" "_tessary_host_package \"ExternalHost\""
        "INTERFACE_LINK_LIBRARIES \"HostK::kernel;HostK::engine;HostK::objects;HostK::documents;HostK::base\"")
    if(NOT package_text MATCHES "${expected}")
        message(FATAL_ERROR "the installed package has nothing matching ${expected}")
    endif()
endforeach()

# The libraries the installed library loads: the ELF NEEDED entries, or a DLL's imports.
if(TARGET_WINDOWS)
    set(library "${tessary_prefix}/bin/libTessary.dll")
    execute_process(COMMAND "${OBJDUMP}" -p "${library}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
    if(rc)
        message(FATAL_ERROR "reading the dependencies of ${library} failed: ${rc}")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\n]*" needed "${dynamic}")
else()
    file(GLOB library "${tessary_prefix}/lib*/libTessary.so.0")
    check_dynamic_section("${library}" dynamic)
    string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]*\\]" needed "${dynamic}")
endif()
foreach(name IN LISTS host_names)
    if(TARGET_WINDOWS)
        set(soname "libexternal-host-${name}\\.dll")
    else()
        set(soname "\\[libexternal-host-${name}\\.so\\.1\\]")
    endif()
    if(NOT needed MATCHES "${soname}")
        message(FATAL_ERROR "the installed libTessary does not need the host's ${name} library: ${needed}")
    endif()
endforeach()
if(needed MATCHES "standin")
    message(FATAL_ERROR "the installed libTessary needs the stand-in: ${needed}")
endif()
# Installed apart from the host, the library's RUNPATH names no directory at all outside it
# (none to read on Windows, see check_runpath).
check_runpath("${dynamic}" runpath)
if(runpath MATCHES "[[:]/")
    message(FATAL_ERROR "the installed libTessary's RUNPATH holds an absolute path: ${runpath}")
endif()

# Both prefixes moved: whatever still pointed into the old places now fails.
set(moved "${WORK_DIR}/moved")
file(MAKE_DIRECTORY "${moved}")
file(RENAME "${host_prefix}" "${moved}/host")
file(RENAME "${tessary_prefix}" "${moved}/tessary")

check_sanitizer_flags(ON)
check_run("consumer configure" "${CMAKE_COMMAND}" -S "${SOURCE_DIR}/tests/externalhost/consumer"
    -B "${WORK_DIR}/consumer-build" ${check_configure_args} "-DCMAKE_PREFIX_PATH=${moved}/tessary\\;${moved}/host")
check_run("consumer build" "${CMAKE_COMMAND}" --build "${WORK_DIR}/consumer-build" --parallel ${check_jobs})
# Installed apart from Tessary, the host's libraries are found where the system finds them;
# a program's own RUNPATH serves only the libraries it needs itself.
if(TARGET_WINDOWS)
    set(check_dll_dirs "${moved}/tessary/bin" "${moved}/host/bin")
else()
    file(GLOB check_dll_dirs LIST_DIRECTORIES true "${moved}/host/lib*")
endif()
check_program("consumer run" "${WORK_DIR}/consumer-build/consumer")
if(TARGET_WINDOWS)
    check_program("minimal frame check" "${WORK_DIR}/consumer-build/minimal-frame" "Z:${frame}")
else()
    check_program("minimal frame check" "${WORK_DIR}/consumer-build/minimal-frame" "${frame}")
endif()
