# Installs this build into a staging prefix component by component, then configures, builds
# and runs the consumer project against the installed package: without the HostStandin
# component the package must refuse, with it the consumer must work. Run by CTest with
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
# Every installed file belongs to one of the two components.
set(both ${product} ${standin})
list(SORT both)
if(NOT both STREQUAL all)
    message(FATAL_ERROR "the components install other files than the whole install:\n  components: ${both}\n  whole: ${all}")
endif()

check_run("consumer configure" "${CMAKE_COMMAND}" ${consumer_args} -B "${WORK_DIR}/build")
check_run("consumer build" "${CMAKE_COMMAND}" --build "${WORK_DIR}/build" --parallel ${check_jobs})
check_program("consumer run" "${WORK_DIR}/build/consumer")
check_program("stand-in consumer run" "${WORK_DIR}/build/consumer_standin")
