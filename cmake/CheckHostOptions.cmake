# Configures Tessary with wrong host options, one row each, and checks that the configure stops
# with the message that names the fault. Run by CTest with -DSOURCE_DIR -DWORK_DIR.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/empty")
file(WRITE "${WORK_DIR}/libhost.so" "")
set(headers "${SOURCE_DIR}/host/include")
set(library "${WORK_DIR}/libhost.so")
# A host package with one target that has the headers and one that has none.
file(WRITE "${WORK_DIR}/package/FakeHostConfig.cmake" "
add_library(FakeHost::kernel SHARED IMPORTED)
set_target_properties(FakeHost::kernel PROPERTIES IMPORTED_LOCATION \"${library}\"
    INTERFACE_INCLUDE_DIRECTORIES \"${headers}\")
add_library(FakeHost::bare SHARED IMPORTED)
set_target_properties(FakeHost::bare PROPERTIES IMPORTED_LOCATION \"${library}\")
")
set(package "-DTESSARY_HOST=external,-DTESSARY_HOST_PACKAGE=FakeHost,-DFakeHost_DIR=${WORK_DIR}/package")

# Row: name | configure arguments (comma-separated) | the message expected
set(rows
    "unknown host|-DTESSARY_HOST=kernel|TESSARY_HOST is 'kernel': it must be standin or external"
    "no header directories|-DTESSARY_HOST=external|TESSARY_HOST=external needs TESSARY_HOST_INCLUDE_DIRS"
    "relative header directory|-DTESSARY_HOST=external,-DTESSARY_HOST_INCLUDE_DIRS=include,-DTESSARY_HOST_LIBRARIES=${library}|'include' is not an absolute path of a directory"
    "headers missing|-DTESSARY_HOST=external,-DTESSARY_HOST_INCLUDE_DIRS=${WORK_DIR}/empty,-DTESSARY_HOST_LIBRARIES=${library}|holds no KoDi/Kernel.h"
    "no libraries|-DTESSARY_HOST=external,-DTESSARY_HOST_INCLUDE_DIRS=${headers}|TESSARY_HOST=external needs TESSARY_HOST_LIBRARIES"
    "library missing|-DTESSARY_HOST=external,-DTESSARY_HOST_INCLUDE_DIRS=${headers},-DTESSARY_HOST_LIBRARIES=${WORK_DIR}/libnone.so|'${WORK_DIR}/libnone.so' is not the full path of a library file"
    "library is a directory|-DTESSARY_HOST=external,-DTESSARY_HOST_INCLUDE_DIRS=${headers},-DTESSARY_HOST_LIBRARIES=${WORK_DIR}/empty|'${WORK_DIR}/empty' is not the full path of a library file"
    "tests forced on|-DTESSARY_HOST=external,-DTESSARY_HOST_INCLUDE_DIRS=${headers},-DTESSARY_HOST_LIBRARIES=${library},-DTESSARY_BUILD_TESTS=ON|TESSARY_BUILD_TESTS needs TESSARY_HOST=standin"
    "fuzzers forced on|-DTESSARY_HOST=external,-DTESSARY_HOST_INCLUDE_DIRS=${headers},-DTESSARY_HOST_LIBRARIES=${library},-DTESSARY_BUILD_FUZZERS=ON|TESSARY_BUILD_FUZZERS needs TESSARY_HOST=standin"
    "host paths with the stand-in|-DTESSARY_HOST_LIBRARIES=${library}|are for TESSARY_HOST=external"
    "host package with the stand-in|-DTESSARY_HOST_PACKAGE=FakeHost|are for TESSARY_HOST=external"
    "target without its package|-DTESSARY_HOST=external,-DTESSARY_HOST_INCLUDE_DIRS=${headers},-DTESSARY_HOST_LIBRARIES=FakeHost::kernel|'FakeHost::kernel' is a target name: name the host's CMake package"
    "package not found|-DTESSARY_HOST=external,-DTESSARY_HOST_PACKAGE=NoSuchHost,-DTESSARY_HOST_LIBRARIES=NoSuchHost::kernel|no CMake package 'NoSuchHost' was found"
    "package without libraries|${package}|TESSARY_HOST_PACKAGE needs TESSARY_HOST_LIBRARIES: the imported targets of FakeHost"
    "not a target of the package|${package},-DTESSARY_HOST_LIBRARIES=FakeHost::kernal|'FakeHost::kernal' is not a target of the package FakeHost (its targets: FakeHost::kernel"
    "a path with the package|${package},-DTESSARY_HOST_LIBRARIES=${library}|'${library}' is not a target of the package FakeHost"
    "package targets without the headers|${package},-DTESSARY_HOST_LIBRARIES=FakeHost::bare|the include directories of TESSARY_HOST_LIBRARIES () hold no KoDi/Kernel.h"
)

set(failed)
set(n 0)
foreach(row IN LISTS rows)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 name)
    list(GET fields 1 args)
    list(GET fields 2 expected)
    string(REPLACE "," ";" args "${args}")
    math(EXPR n "${n} + 1")
    execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${WORK_DIR}/build${n}" ${args}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    string(REGEX REPLACE "[ \n]+" " " flat "${out}") # CMake wraps its messages
    string(FIND "${flat}" "${expected}" at)
    if(rc EQUAL 0 OR at EQUAL -1)
        list(APPEND failed "${name}")
        message("${name}: expected the configure to stop with \"${expected}\"; status ${rc}, output:\n${out}")
    endif()
endforeach()
if(failed)
    message(FATAL_ERROR "wrong host options not refused as expected: ${failed}")
endif()
