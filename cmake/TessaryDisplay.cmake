# Tests that need an X display. With DISPLAY set (scripts/test runs CTest under xvfb-run) they
# use it. Without one, the fixture's setup test starts Xvfb on a free display and its cleanup
# test stops it; CTest cannot hand a later test a changed environment, so each display test runs
# through a launcher that reads the display the setup test wrote.
#
#   tessary_add_display_test(NAME <name> COMMAND <target-or-program> [<arg>...]
#                            [CONFIGURATIONS <config>...] [WORKING_DIRECTORY <dir>])

set(tessary_display_state ${PROJECT_BINARY_DIR}/display)
set(tessary_display_dir ${CMAKE_CURRENT_LIST_DIR}/display)

add_test(NAME display_setup COMMAND sh ${tessary_display_dir}/xvfb-fixture start ${tessary_display_state})
add_test(NAME display_cleanup COMMAND sh ${tessary_display_dir}/xvfb-fixture stop ${tessary_display_state})
set_tests_properties(display_setup PROPERTIES FIXTURES_SETUP tessary_display)
set_tests_properties(display_cleanup PROPERTIES FIXTURES_CLEANUP tessary_display)

function(tessary_add_display_test)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;WORKING_DIRECTORY" "COMMAND;CONFIGURATIONS")
    if(NOT arg_NAME OR NOT arg_COMMAND)
        message(FATAL_ERROR "tessary_add_display_test needs NAME and COMMAND")
    endif()
    # Kept as given, for a driver configuration's copy of the test (tests/CMakeLists.txt).
    set_property(GLOBAL PROPERTY tessary_display_command_${arg_NAME} ${arg_COMMAND})
    list(POP_FRONT arg_COMMAND program)
    # add_test resolves an executable target only as the first word, and here the launcher is.
    if(TARGET ${program})
        # A cross build's programs run under its emulator (Wine for Windows).
        set(program ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${program}>)
    endif()
    set(extra)
    if(arg_CONFIGURATIONS)
        list(APPEND extra CONFIGURATIONS ${arg_CONFIGURATIONS})
    endif()
    if(arg_WORKING_DIRECTORY)
        list(APPEND extra WORKING_DIRECTORY ${arg_WORKING_DIRECTORY})
    endif()
    add_test(NAME ${arg_NAME}
        COMMAND sh ${tessary_display_dir}/run ${tessary_display_state} ${program} ${arg_COMMAND}
        ${extra})
    # Qt on the X server, GL from Mesa's software rasteriser: real GL without a GPU. No
    # session bus: a test has no business there, and libdbus looking for one leaks.
    set_property(TEST ${arg_NAME} APPEND PROPERTY FIXTURES_REQUIRED tessary_display)
    set_property(TEST ${arg_NAME} APPEND PROPERTY ENVIRONMENT QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1
        DBUS_SESSION_BUS_ADDRESS=disabled: ${tessary_test_environment})
endfunction()
