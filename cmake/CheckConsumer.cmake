# Installs this build into a staging prefix, then configures, builds and runs the consumer
# project against the installed package. Run by CTest with -DBUILD_DIR -DSOURCE_DIR
# [-DTOOLCHAIN] [-DSANITIZE] -DWORK_DIR.
file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${WORK_DIR}/stage"
    RESULT_VARIABLE rc OUTPUT_QUIET)
if(rc)
    message(FATAL_ERROR "install failed: ${rc}")
endif()

set(args -S "${SOURCE_DIR}/examples/consumer" -B "${WORK_DIR}/build" "-DCMAKE_PREFIX_PATH=${WORK_DIR}/stage")
if(TOOLCHAIN)
    list(APPEND args "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}")
endif()
# A sanitized library needs its runtime in the consumer too, loaded first. Through the
# environment, so that the toolchain's own flags (-m32) are kept.
if(SANITIZE)
    set(ENV{CXXFLAGS} "-fsanitize=${SANITIZE}")
    set(ENV{LDFLAGS} "-fsanitize=${SANITIZE}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" ${args} RESULT_VARIABLE rc)
if(rc)
    message(FATAL_ERROR "consumer configure failed: ${rc}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK_DIR}/build" RESULT_VARIABLE rc)
if(rc)
    message(FATAL_ERROR "consumer build failed: ${rc}")
endif()
execute_process(COMMAND "${WORK_DIR}/build/consumer" RESULT_VARIABLE rc)
if(rc)
    message(FATAL_ERROR "consumer run failed: ${rc}")
endif()
