# Shared by the package tests (CheckConsumer.cmake, CheckExternalHost.cmake), run by CTest with
# cmake -P and -DWORK_DIR [-DCXX_COMPILER] [-DTOOLCHAIN] [-DSANITIZE] [-DBUILD_TYPE]: the nested
# builds use the outer build's compiler, toolchain, build type and sanitizers.

if(DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
    set(check_jobs $ENV{CMAKE_BUILD_PARALLEL_LEVEL})
else()
    cmake_host_system_information(RESULT check_jobs QUERY NUMBER_OF_LOGICAL_CORES)
endif()

set(check_configure_args)
if(TOOLCHAIN)
    list(APPEND check_configure_args "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}")
elseif(CXX_COMPILER)
    list(APPEND check_configure_args "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}")
endif()
if(BUILD_TYPE)
    list(APPEND check_configure_args "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}")
endif()
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
if(WIN32_DEPS)
    list(APPEND check_configure_args "-DTESSARY_WIN32_DEPS=${WIN32_DEPS}")
endif()

# What the installed files of a shared library are called: <name>.so.<major> under lib on ELF
# systems, <name>.dll under bin (with its import library under lib) on Windows.
function(check_shared_library_regex name major out)
    if(TARGET_WINDOWS)
        set(${out} "^bin/${name}\\.dll$" PARENT_SCOPE)
    else()
        set(${out} "^lib[^/]*/${name}\\.so\\.${major}$" PARENT_SCOPE)
    endif()
endfunction()

# scripts/test preloads Mesa's driver for the sanitized programs; the compilers need none of it.
set(check_preload "$ENV{LD_PRELOAD}")
unset(ENV{LD_PRELOAD})

# A sanitized library needs its runtime in the projects that link it, loaded first. Through the
# environment, so that the toolchain's own flags (-m32) are kept. Read by a project's first
# configure only.
function(check_sanitizer_flags wanted)
    if(SANITIZE AND wanted)
        set(ENV{CXXFLAGS} "-fsanitize=${SANITIZE}")
        set(ENV{LDFLAGS} "-fsanitize=${SANITIZE}")
    else()
        unset(ENV{CXXFLAGS})
        unset(ENV{LDFLAGS})
    endif()
endfunction()

# check_run(<what> <command>...): runs the command, stops the test if it fails.
function(check_run what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${what} failed: ${rc}")
    endif()
endfunction()

# check_program(<what> <program> [<arg>...]): runs a built program, with the preload it was
# given by scripts/test. Its libraries come from the directories in check_dll_dirs when that is
# set, as the system's search path would give them (PATH on Windows, LD_LIBRARY_PATH elsewhere);
# a Windows program's default is the staging prefix's bin.
function(check_program what program)
    if(EMULATOR)
        if(NOT DEFINED check_dll_dirs)
            set(check_dll_dirs "${stage}/bin")
        endif()
        set(bins)
        foreach(dir IN LISTS check_dll_dirs)
            string(REPLACE "/" "\\" bin "Z:${dir}")
            list(APPEND bins "${bin}")
        endforeach()
        set(ENV{WINEPATH} "${bins}")
        check_run("${what}" ${EMULATOR} "${program}.exe" ${ARGN})
        return()
    endif()
    set(env)
    if(check_preload)
        list(APPEND env "LD_PRELOAD=${check_preload}")
    endif()
    if(check_dll_dirs)
        string(REPLACE ";" ":" path "${check_dll_dirs}")
        list(APPEND env "LD_LIBRARY_PATH=${path}")
    endif()
    if(env)
        check_run("${what}" "${CMAKE_COMMAND}" -E env ${env} "${program}" ${ARGN})
    else()
        check_run("${what}" "${program}" ${ARGN})
    endif()
endfunction()

# check_manifest(<manifest> <prefix> <out-var>): the installed files, relative to <prefix>.
function(check_manifest manifest prefix out)
    if(NOT EXISTS "${manifest}")
        message(FATAL_ERROR "no install manifest ${manifest}")
    endif()
    file(STRINGS "${manifest}" files)
    set(relative)
    foreach(f IN LISTS files)
        file(RELATIVE_PATH r "${prefix}" "${f}")
        list(APPEND relative "${r}")
    endforeach()
    list(SORT relative)
    set(${out} "${relative}" PARENT_SCOPE)
endfunction()

# check_archive(<what> <cpack-config> <name-regex> <files> <out-root>): cpack makes exactly one
# ZIP from <cpack-config>, its name matching <name-regex>, into WORK_DIR/archive; unpacked into
# WORK_DIR/unpacked it holds one top directory with exactly <files>, whose path goes to <out-root>.
function(check_archive what config name_regex files out_root)
    set(archive_dir "${WORK_DIR}/archive")
    check_run("cpack of ${what}" "${CMAKE_CPACK_COMMAND}" -G ZIP -B "${archive_dir}" --config "${config}")
    file(GLOB archive "${archive_dir}/*.zip")
    list(LENGTH archive count)
    if(NOT count EQUAL 1 OR NOT archive MATCHES "${name_regex}")
        message(FATAL_ERROR "cpack made other than one ${what} matching ${name_regex} in ${archive_dir}: ${archive}")
    endif()
    file(MAKE_DIRECTORY "${WORK_DIR}/unpacked")
    check_run("unpacking ${archive}" "${CMAKE_COMMAND}" -E chdir "${WORK_DIR}/unpacked" "${CMAKE_COMMAND}" -E tar xf
        "${archive}")
    file(GLOB root LIST_DIRECTORIES true "${WORK_DIR}/unpacked/*")
    list(LENGTH root count)
    if(NOT count EQUAL 1 OR NOT IS_DIRECTORY "${root}")
        message(FATAL_ERROR "${what} does not hold one top directory: ${root}")
    endif()
    file(GLOB_RECURSE unpacked RELATIVE "${root}" "${root}/*")
    list(SORT unpacked)
    if(NOT unpacked STREQUAL files)
        message(FATAL_ERROR "${what} holds other files than expected:\n  archive: ${unpacked}\n  expected: ${files}")
    endif()
    set(${out_root} "${root}" PARENT_SCOPE)
endfunction()

# check_no_standin(<what> <files>...): none of the files belongs to the stand-in.
function(check_no_standin what)
    foreach(f IN LISTS ARGN)
        if(f MATCHES "[Ss]tandin|/host/")
            message(FATAL_ERROR "${what} installs a file of the stand-in: ${f}")
        endif()
    endforeach()
endfunction()

# check_has(<what> <files> <regex>...): each regex matches one of the files.
function(check_has what files)
    foreach(regex IN LISTS ARGN)
        set(found OFF)
        foreach(f IN LISTS files)
            if(f MATCHES "${regex}")
                set(found ON)
            endif()
        endforeach()
        if(NOT found)
            message(FATAL_ERROR "${what} installs nothing matching ${regex}; it installs: ${files}")
        endif()
    endforeach()
endfunction()
