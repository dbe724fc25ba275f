# Keeps the host contract, its probe and host/include from drifting apart, and shows what a
# mismatching host gets. Run by CTest with -DSOURCE_DIR -DWORK_DIR, and the outer build's
# compiler or toolchain as PackageCheck.cmake reads them.
#
# 1. The guide's block for each host header is the header the probe's list gives, byte for byte.
# 2. Those headers are a host: Tessary configures against them (the probe passes) and every one of
#    its sources compiles against them, warnings as errors.
# 3. The probe passes against host/include, which the stand-in build compiles Tessary against.
# 4. host/include with a wrong return type, a missing typedef, a renamed union member and a
#    member named after a Qt keyword stops the configure with one line for each fault and
#    nothing else, before any of Tessary's sources is compiled.
cmake_minimum_required(VERSION 3.16)
include(${SOURCE_DIR}/cmake/PackageCheck.cmake)
include(${SOURCE_DIR}/cmake/TessaryHostContract.cmake)
file(REMOVE_RECURSE "${WORK_DIR}")

# 1. The guide's blocks.
set(guide_file "${SOURCE_DIR}/docs/integrating.md")
file(READ "${guide_file}" guide)
set(contract "${WORK_DIR}/contract/include")
set(drifted)
foreach(header IN LISTS tessary_host_contract_guide_headers)
    tessary_host_contract_header(${header} text)
    file(WRITE "${contract}/${header}" "${text}")
    set(begin_marker "<!-- begin host contract ${header} -->\n```cpp\n")
    set(end_marker "```\n<!-- end host contract ${header} -->")
    string(FIND "${guide}" "${begin_marker}" begin)
    string(FIND "${guide}" "${end_marker}" end)
    if(begin EQUAL -1 OR end EQUAL -1)
        list(APPEND drifted "${header}: no block between the lines \"<!-- begin host contract ${header} -->\" and \"<!-- end host contract ${header} -->\"")
        continue()
    endif()
    string(LENGTH "${begin_marker}" length)
    math(EXPR begin "${begin} + ${length}")
    math(EXPR length "${end} - ${begin}")
    if(length LESS 0)
        list(APPEND drifted "${header}: the end marker comes before the begin marker")
        continue()
    endif()
    string(SUBSTRING "${guide}" ${begin} ${length} block)
    if(NOT block STREQUAL text)
        file(WRITE "${WORK_DIR}/guide/${header}" "${block}")
        list(APPEND drifted "${header}: diff ${WORK_DIR}/guide/${header} ${contract}/${header}")
    endif()
endforeach()
if(drifted)
    list(JOIN drifted "\n  " drifted)
    message(FATAL_ERROR "The guide's host contract differs from the probe's list (cmake/hostcontract):\n  ${drifted}")
endif()

# A library file for the configure's checks; nothing links against it.
if(TARGET_WINDOWS)
    set(library "${WORK_DIR}/libhost.dll.a")
else()
    set(library "${WORK_DIR}/libhost.so")
endif()
file(WRITE "${library}" "")

# tessary_configure(<build dir> <header dir> <result> <output>)
function(tessary_configure build headers out_rc out_output)
    execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${build}" ${check_configure_args}
        -DTESSARY_HOST=external "-DTESSARY_HOST_INCLUDE_DIRS=${headers}" "-DTESSARY_HOST_LIBRARIES=${library}"
        -DTESSARY_WARNINGS_AS_ERRORS=ON
        # No package: it would refuse header directories inside the source tree, as these are
        # when the build directory is there.
        -DTESSARY_INSTALL=OFF
        RESULT_VARIABLE rc OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(${out_rc} ${rc} PARENT_SCOPE)
    set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

# 2. The guide's headers are enough for Tessary's sources. The link is the host libraries'
# business, and this host has none: only the objects are looked at.
tessary_configure("${WORK_DIR}/contract-build" "${contract}" rc output)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Tessary does not configure against the guide's host headers (${contract}):\n${output}")
endif()
if(EXISTS "${WORK_DIR}/contract-build/build.ninja")
    set(keep_going -k 0)
else()
    set(keep_going -k)
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK_DIR}/contract-build" --target tessary_library
    --parallel ${check_jobs} -- ${keep_going}
    RESULT_VARIABLE rc OUTPUT_VARIABLE build_output ERROR_VARIABLE build_output)
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}/Tessary" "${SOURCE_DIR}/Tessary/src/*.cpp")
set(missing)
foreach(source IN LISTS sources)
    if(source MATCHES "_win\\.cpp$" AND NOT TARGET_WINDOWS)
        continue()
    endif()
    set(object "${WORK_DIR}/contract-build/Tessary/CMakeFiles/tessary_library.dir/${source}")
    if(NOT EXISTS "${object}.o" AND NOT EXISTS "${object}.obj")
        list(APPEND missing ${source})
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "Tessary's ${missing} do not compile against the guide's host headers (${contract}):\n${build_output}")
endif()

# 3. host/include, copied out of the source tree as a host's own headers would be.
file(COPY "${SOURCE_DIR}/host/include/" DESTINATION "${WORK_DIR}/standin/include")
tessary_configure("${WORK_DIR}/standin-build" "${WORK_DIR}/standin/include" rc output)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Tessary does not configure against host/include:\n${output}")
endif()

# 4. Four faults planted in a copy of host/include.
set(faulty "${WORK_DIR}/faulty/include")
file(COPY "${SOURCE_DIR}/host/include/" DESTINATION "${faulty}")
# Row: header | the text | what it becomes, with '@' for ';'
set(faults
    "Tarvik/Quarn/Ds/Document.h|const char *name() const@|QByteArray name() const@"
    "Tarvik/Quarn/Ap/Base.h|using StringToBytesFunction = QByteArray (*)(const QString &text)@|"
    "VsUiEvent.h|_VsUiMouseEvent mouse@|_VsUiMouseEvent pointer@"
    "KoGe/PaintbufferObject.h|protected:|public:\n    int slots@ // a Qt keyword where the application uses them\n\nprotected:")
foreach(fault IN LISTS faults)
    string(REPLACE "|" ";" fields "${fault}")
    list(GET fields 0 header)
    list(GET fields 1 from)
    list(GET fields 2 to)
    string(REPLACE "@" ";" from "${from}")
    string(REPLACE "@" ";" to "${to}")
    file(READ "${faulty}/${header}" text)
    string(REPLACE "${from}" "${to}" planted "${text}")
    if(planted STREQUAL text)
        message(FATAL_ERROR "host/include/${header} no longer holds \"${from}\": plant another fault")
    endif()
    file(WRITE "${faulty}/${header}" "${planted}")
endforeach()
set(build "${WORK_DIR}/faulty-build")
tessary_configure("${build}" "${faulty}" rc output)
# The report's lines, in their order, without CMake's indent, with '@' for ';'.
set(section "(docs/integrating.md, \"The host contract\")")
set(expected
    "Tarvik/Quarn/Ap/Base.h: using Tarvik::Quarn::Ap::StringToBytesFunction = QByteArray (*)(const QString &text)@  ${section}"
    "Tarvik/Quarn/Ds/Document.h: const char *Tarvik::Quarn::Ds::Document::name() const@  ${section}"
    "VsUiEvent.h: _VsUiMouseEvent _VsUiEvent::mouse@  ${section}"
    "KoGe/PaintbufferObject.h: compiles without QT_NO_KEYWORDS, as an application including Vesk/Device.h compiles it  ${section}")
string(REPLACE ";" "@" flat "${output}")
string(REPLACE "\n" ";" lines "${flat}")
set(reported)
foreach(line IN LISTS lines)
    if(line MATCHES "\\(docs/integrating\\.md, \"The host contract\"\\)$")
        string(STRIP "${line}" line)
        list(APPEND reported "${line}")
    endif()
endforeach()
if(rc EQUAL 0 OR NOT reported STREQUAL expected)
    list(JOIN expected "\n  " expected)
    list(JOIN reported "\n  " reported)
    string(REPLACE "@" ";" expected "${expected}")
    string(REPLACE "@" ";" reported "${reported}")
    message(FATAL_ERROR "Against the faulty headers (${faulty}) the configure should stop with exactly\n"
        "  ${expected}\ninstead of (status ${rc})\n  ${reported}\nThe whole output:\n${output}")
endif()
# Stopped at configure time: no build system, and no object of Tessary's anywhere.
file(GLOB_RECURSE objects "${build}/Tessary/*.o" "${build}/Tessary/*.obj")
if(EXISTS "${build}/Makefile" OR EXISTS "${build}/build.ninja" OR objects)
    message(FATAL_ERROR "the configure against the faulty headers generated a build system: ${build}")
endif()
