# The Windows demo archive as someone who wants to see Tessary run gets it: cpack makes it from
# the build's CPackDemoConfig.cmake; it must hold exactly what the component Demo installs, all
# of it stripped and nothing to build with. Unpacked, its viewer is started from a folder
# outside it with no DLL path at all, and the frame it reads back from GL must show both views.
# A copy without the platform plugin, and one without a DLL that only the library imports, must
# fail to start: nothing outside the folder stands in for them. Run by CTest with -DBUILD_DIR
# -DWORK_DIR -DPROBE (the picture probe, a program of the build), see PackageCheck.cmake for
# the rest.
include(${CMAKE_CURRENT_LIST_DIR}/PackageCheck.cmake)
file(REMOVE_RECURSE "${WORK_DIR}")

check_run("install of Demo" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${WORK_DIR}/install"
    --component Demo)
check_manifest("${BUILD_DIR}/install_manifest_Demo.txt" "${WORK_DIR}/install" demo)
check_has("component Demo" "${demo}" "^tessary-viewer\\.exe$" "^libTessary\\.dll$"
    "^libtessary-host-standin\\.dll$" "^Qt5Core\\.dll$" "^Qt5Gui\\.dll$" "^Qt5Widgets\\.dll$" "^Qt5OpenGL\\.dll$"
    "^platforms/qwindows\\.dll$" "^qt\\.conf$" "^libepoxy-0\\.dll$" "^libstdc\\+\\+-6\\.dll$"
    "^libgcc_s_dw2-1\\.dll$" "^libwinpthread-1\\.dll$" "^README\\.txt$")
foreach(f IN LISTS demo)
    if(f MATCHES "\\.(h|a|lib|cmake|debug)$" OR f MATCHES "/" AND NOT f MATCHES "^platforms/[^/]+\\.dll$")
        message(FATAL_ERROR "component Demo installs what the folder does not need to run: ${f}")
    endif()
    if(f MATCHES "\\.(dll|exe)$")
        execute_process(COMMAND "${OBJDUMP}" -h "${WORK_DIR}/install/${f}" OUTPUT_VARIABLE sections RESULT_VARIABLE rc)
        if(NOT rc EQUAL 0 OR sections MATCHES "\\.debug_")
            message(FATAL_ERROR "component Demo installs ${f} unstripped (or unreadable: ${rc})")
        endif()
    endif()
endforeach()
file(READ "${WORK_DIR}/install/README.txt" readme)
if(NOT readme MATCHES "for this demo only" OR NOT readme MATCHES "filedialog")
    message(FATAL_ERROR "the demo's README does not say that its Qt is trimmed, and how:\n${readme}")
endif()

check_archive("the demo archive" "${BUILD_DIR}/CPackDemoConfig.cmake" "-demo\\.zip$" "${demo}" root)

# demo_run(<folder> <out-rc> <out-error> <timeout>): the folder's viewer renders two frames and
# writes shot.png into a working directory of its own, away from the folder. Wine is given no
# DLL path: whatever the viewer loads comes from its folder or from Windows. Qt answers a missing
# platform plugin with a message box, which nothing here closes: the timeout ends that run.
set(elsewhere "${WORK_DIR}/elsewhere")
function(demo_run folder rc_var error_var timeout)
    file(REMOVE_RECURSE "${elsewhere}")
    file(MAKE_DIRECTORY "${elsewhere}")
    unset(ENV{WINEPATH})
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env TESSARY_WINEPATH_ONLY=1 ${EMULATOR} "${folder}/tessary-viewer.exe"
        --frames 2 --screenshot shot.png
        WORKING_DIRECTORY "${elsewhere}" TIMEOUT ${timeout}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE error)
    if(rc EQUAL 0 AND NOT EXISTS "${elsewhere}/shot.png")
        set(rc "no shot.png")
    endif()
    set(${rc_var} "${rc}" PARENT_SCOPE)
    set(${error_var} "${error}" PARENT_SCOPE)
endfunction()

demo_run("${root}" rc error 120)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the demo's viewer did not run from its folder: ${rc}\n${error}")
endif()

# The window is 1004x520: view 1 at x 0..499, view 2 at x 504..1003, each 520 high. In each,
# the kernel's disc (1.0, 0.55, 0.1) in the middle, the overlay panel (24, 24, 24) at the top
# right, and above the disc each document's own sky. A window grab under Wine is black.
set(ENV{WINEPATH} "")
execute_process(COMMAND ${EMULATOR} "${PROBE}" shot.png 250,260 754,260 480,10 984,10 20,100 524,100
    WORKING_DIRECTORY "${elsewhere}" RESULT_VARIABLE rc OUTPUT_VARIABLE probed ERROR_VARIABLE error)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the picture probe failed: ${rc}\n${error}")
endif()
string(REPLACE "\r" "" probed "${probed}")
if(NOT probed MATCHES "size 1004x520\n")
    message(FATAL_ERROR "the demo's picture is not the 1004x520 window:\n${probed}")
endif()
function(demo_pixel at out)
    if(NOT probed MATCHES "\n${at} ([0-9]+) ([0-9]+) ([0-9]+)\n")
        message(FATAL_ERROR "the probe gave no pixel ${at}:\n${probed}")
    endif()
    set(${out} ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} PARENT_SCOPE)
endfunction()
function(demo_expect_pixel what at red green blue)
    demo_pixel(${at} got)
    set(want ${red} ${green} ${blue})
    foreach(channel RANGE 2)
        list(GET got ${channel} value)
        list(GET want ${channel} expected)
        math(EXPR off "${value} - ${expected}")
        if(off GREATER 3 OR off LESS -3)
            string(REPLACE ";" " " got "${got}")
            message(FATAL_ERROR "the demo's picture at ${at} (${what}) is ${got}, not ${red} ${green} ${blue}")
        endif()
    endforeach()
endfunction()
demo_expect_pixel("view 1, disc" 250,260 255 140 25)
demo_expect_pixel("view 2, disc" 754,260 255 140 25)
demo_expect_pixel("view 1, overlay" 480,10 24 24 24)
demo_expect_pixel("view 2, overlay" 984,10 24 24 24)
demo_pixel(20,100 sky1)
demo_pixel(524,100 sky2)
set(distance 0)
foreach(channel RANGE 2)
    list(GET sky1 ${channel} a)
    list(GET sky2 ${channel} b)
    math(EXPR distance "${distance} + (${a} - ${b}) * (${a} - ${b})")
endforeach()
if(distance LESS 900)
    message(FATAL_ERROR "the two views show the same sky (${sky1} and ${sky2}): one document's world in both")
endif()

# Without the platform plugin Qt opens no window, and says why; without libepoxy, which only
# libTessary.dll imports, the loader stops before main (naming nothing: WINEDEBUG=-all).
foreach(row "platforms/qwindows.dll|Could not find the Qt platform plugin \"windows\"" "libepoxy-0.dll|^")
    string(REPLACE "|" ";" row "${row}")
    list(GET row 0 missing)
    list(GET row 1 said)
    string(REGEX REPLACE "[/.]" "-" name "${missing}")
    set(copy "${WORK_DIR}/without-${name}")
    file(COPY "${root}/" DESTINATION "${copy}")
    file(REMOVE "${copy}/${missing}")
    demo_run("${copy}" rc error 20)
    if(rc EQUAL 0)
        message(FATAL_ERROR "the demo's viewer ran without ${missing}: something outside its folder stood in")
    endif()
    if(NOT error MATCHES "${said}")
        message(FATAL_ERROR "the demo's viewer without ${missing} failed (${rc}) for another reason:\n${error}")
    endif()
    file(REMOVE_RECURSE "${copy}")
endforeach()
