# The host contract: what Tessary needs the host's headers to declare, probed before any of
# Tessary's sources is compiled against them.
#
# cmake/hostcontract/<header>.cpp is the single list of it, one probe per host header: its "//|"
# lines are the header as the integration guide's section "The host contract" gives it, and each
# "#if TESSARY_NEED(<n>) // <declaration>" row checks one declaration (name, signature, return
# type, calling convention, const-ness, member type and byte offset) with static_asserts.
#
#   tessary_check_host_contract(INCLUDE_DIRS <dir>... LINK_LIBRARIES <library or target>...)
#
# compiles the probes with the toolchain of this build, so on the data model being built, and
# with QT_NO_KEYWORDS as Tessary compiles the headers. The libraries are there for their usage
# requirements (an imported target's include directories); nothing is linked. All probes in one
# try_compile of two translation units when all is well; when that fails, each header and then
# each row of a failing header on its own, and the configure stops with one line per
# declaration that fails.
# tessary_host_contract_rows() and tessary_host_contract_header() read the list for the checks
# of the guide (cmake/CheckHostContract.cmake).

set(tessary_host_contract_dir ${CMAKE_CURRENT_LIST_DIR}/hostcontract)
# The headers Tessary's sources include, in the order of the guide and of the report.
set(tessary_host_contract_headers
    KoDi/Context.h KoDi/Kernel.h KoGe/PaintbufferObject.h KoGe/FramebufferObject.h
    Tarvik/Quarn/Ap/Base.h Tarvik/Quarn/Ds/System.h Tarvik/Quarn/Ds/Document.h VsObjDoc.h VsUiEvent.h)
# In the guide too, but not probed: Tessary never names the export macro.
set(tessary_host_contract_guide_headers HostGlobal.h ${tessary_host_contract_headers})
set(tessary_host_contract_section "(docs/integrating.md, \"The host contract\")")
# Stands for ';' while the list's lines are CMake lists.
set(tessary_host_contract_semicolon "<tessary-semicolon>")

# The probe of a header (of "keywords", the probe of the headers an application compiles with
# Qt's keywords), and the lines of a probe (each ';' as the placeholder).
function(tessary_host_contract_probe header out)
    if(header STREQUAL "keywords")
        set(probe keywords.cpp)
    else()
        string(REGEX REPLACE "\\.h$" ".cpp" probe "${header}")
    endif()
    set(${out} ${tessary_host_contract_dir}/${probe} PARENT_SCOPE)
endfunction()
function(tessary_host_contract_lines file out)
    file(READ "${file}" text)
    string(REPLACE ";" "${tessary_host_contract_semicolon}" text "${text}")
    string(REGEX REPLACE "\n$" "" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# tessary_host_contract_rows(<header> <ids> <prefix>): the row numbers of the header's probe in
# <ids>, and the report line of row n in <prefix>_<n>: "<header>: <declaration>".
function(tessary_host_contract_rows header out_ids prefix)
    tessary_host_contract_probe(${header} probe)
    tessary_host_contract_lines("${probe}" lines)
    set(ids)
    foreach(line IN LISTS lines)
        if(line MATCHES "^#if TESSARY_NEED\\(([0-9]+)\\) // (.*)$")
            set(id ${CMAKE_MATCH_1})
            set(text "${CMAKE_MATCH_2}")
            string(REPLACE "${tessary_host_contract_semicolon}" ";" text "${text}")
            # A row may name the header it is about (the keyword probe does).
            if(NOT text MATCHES "^[A-Za-z/]+\\.h: ")
                set(text "${header}: ${text}")
            endif()
            list(APPEND ids ${id})
            set(${prefix}_${id} "${text}" PARENT_SCOPE)
        endif()
    endforeach()
    set(${out_ids} ${ids} PARENT_SCOPE)
endfunction()

# tessary_host_contract_header(<header> <out>): the header as the guide gives it.
function(tessary_host_contract_header header out)
    tessary_host_contract_probe(${header} probe)
    tessary_host_contract_lines("${probe}" lines)
    set(text "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^//\\| (.*)$")
            string(APPEND text "${CMAKE_MATCH_1}\n")
        elseif(line STREQUAL "//|")
            string(APPEND text "\n")
        endif()
    endforeach()
    string(REPLACE "${tessary_host_contract_semicolon}" ";" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The first error a compiler output gives, for the report.
function(tessary_host_contract_first_error output out)
    set(error "see the log")
    string(REGEX MATCH "[^\n]*error[^\n]*" line "${output}")
    if(line)
        string(STRIP "${line}" error)
    endif()
    set(${out} "${error}" PARENT_SCOPE)
endfunction()

function(tessary_check_host_contract)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "INCLUDE_DIRS;LINK_LIBRARIES")
    # The probes include Qt's headers as the host's do; the imported targets bring them.
    find_package(Qt5 REQUIRED COMPONENTS Core Gui Widgets OpenGL)
    set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
    set(work ${CMAKE_BINARY_DIR}/CMakeFiles/TessaryHostContract)
    set(log ${work}/probe.log)
    file(REMOVE_RECURSE ${work})
    set(probe_args
        CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${arg_INCLUDE_DIRS}"
        LINK_LIBRARIES ${arg_LINK_LIBRARIES} Qt5::Core Qt5::Gui Qt5::Widgets Qt5::OpenGL
        CXX_STANDARD 17 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF)

    # The fast path: the header probes in one translation unit, which reads Qt's headers once,
    # and the keyword probe, which needs a unit of its own.
    set(all "// Every header probe of ${tessary_host_contract_dir}, generated.\n")
    foreach(header IN LISTS tessary_host_contract_headers)
        tessary_host_contract_probe(${header} probe)
        string(APPEND all "#include \"${probe}\"\n")
    endforeach()
    file(WRITE ${work}/all.cpp "${all}")
    tessary_host_contract_probe(keywords keywords_probe)
    try_compile(all_ok ${work}/all SOURCES ${work}/all.cpp ${keywords_probe} ${probe_args}
        OUTPUT_VARIABLE output)
    if(all_ok)
        message(STATUS "Tessary: the host's headers declare what Tessary needs")
        return()
    endif()
    file(WRITE ${log} "All probes at once:\n${output}\n")

    # Which declarations fail: each header's probe, then each row of a failing one alone.
    set(report)
    foreach(header IN LISTS tessary_host_contract_headers ITEMS keywords)
        tessary_host_contract_probe(${header} probe)
        string(MAKE_C_IDENTIFIER "${header}" name)
        try_compile(ok ${work}/${name} SOURCES ${probe} ${probe_args} OUTPUT_VARIABLE header_output)
        if(ok)
            continue()
        endif()
        try_compile(ok ${work}/${name}_0 SOURCES ${probe} ${probe_args}
            COMPILE_DEFINITIONS -DTESSARY_CONTRACT_ROW=0 OUTPUT_VARIABLE output)
        if(NOT ok)
            tessary_host_contract_first_error("${output}" error)
            list(APPEND report "  ${header}: does not compile with QT_NO_KEYWORDS: ${error}  ${tessary_host_contract_section}")
            file(APPEND ${log} "${header} alone:\n${output}\n")
            continue()
        endif()
        tessary_host_contract_rows(${header} ids row)
        set(failed OFF)
        foreach(id IN LISTS ids)
            try_compile(ok ${work}/${name}_${id} SOURCES ${probe} ${probe_args}
                COMPILE_DEFINITIONS -DTESSARY_CONTRACT_ROW=${id} OUTPUT_VARIABLE output)
            if(NOT ok)
                set(failed ON)
                string(REPLACE ";" "${tessary_host_contract_semicolon}" line "  ${row_${id}}  ${tessary_host_contract_section}")
                list(APPEND report "${line}")
                file(APPEND ${log} "${row_${id}}\n${output}\n")
            endif()
        endforeach()
        if(NOT failed)
            tessary_host_contract_first_error("${header_output}" error)
            list(APPEND report "  ${header}: its declarations fail together: ${error}  ${tessary_host_contract_section}")
        endif()
    endforeach()
    if(NOT report)
        tessary_host_contract_first_error("${output}" error)
        set(report "  the probes fail together, each header passing alone: ${error}")
    endif()
    list(JOIN report "\n" report)
    string(REPLACE "${tessary_host_contract_semicolon}" ";" report "${report}")
    set(where)
    if(arg_INCLUDE_DIRS)
        list(APPEND where "in ${arg_INCLUDE_DIRS}")
    endif()
    foreach(library IN LISTS arg_LINK_LIBRARIES)
        if(TARGET ${library})
            list(APPEND where "of ${library}")
        endif()
    endforeach()
    list(JOIN where ", " where)
    message(FATAL_ERROR "The host's headers ${where} do not declare what Tessary needs. "
        "Each line below names a host header and the declaration Tessary needs from it, as C++:\n"
        "${report}\n"
        "What the compiler said of each: ${log}")
endfunction()
