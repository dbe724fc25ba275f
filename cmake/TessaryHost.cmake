# The host the library is built against. Checks the TESSARY_HOST* cache entries here, before
# anything else is searched for; tessary_add_host_target() then makes the target tessary_host
# (Tessary::Host in the package), which carries the host's headers and libraries to the library
# and to whatever links the library.
#
# An external host is given either by its CMake package (TESSARY_HOST_PACKAGE, with its imported
# targets in TESSARY_HOST_LIBRARIES) or by plain paths (TESSARY_HOST_INCLUDE_DIRS and the full
# paths of its libraries in TESSARY_HOST_LIBRARIES). Afterwards tessary_host_include_dirs holds
# the directories the host's headers are in, either way.

include(${CMAKE_CURRENT_LIST_DIR}/TessaryHostContract.cmake)

if(NOT TESSARY_HOST MATCHES "^(standin|external)$")
    message(FATAL_ERROR "TESSARY_HOST is '${TESSARY_HOST}': it must be standin or external")
endif()

set(tessary_host_include_dirs)
if(TESSARY_HOST STREQUAL "standin")
    if(TESSARY_HOST_INCLUDE_DIRS OR TESSARY_HOST_LIBRARIES OR TESSARY_HOST_PACKAGE)
        message(FATAL_ERROR "TESSARY_HOST_PACKAGE, TESSARY_HOST_INCLUDE_DIRS and TESSARY_HOST_LIBRARIES are for "
            "TESSARY_HOST=external; the stand-in brings its own. Set TESSARY_HOST=external, or clear them.")
    endif()
else()
    if(TESSARY_HOST_PACKAGE)
        # The targets the package brings, to name them when a wrong one is asked for.
        set(tessary_targets_before)
        if(NOT CMAKE_VERSION VERSION_LESS 3.21)
            get_directory_property(tessary_targets_before IMPORTED_TARGETS)
        endif()
        find_package(${TESSARY_HOST_PACKAGE} CONFIG QUIET)
        if(NOT ${TESSARY_HOST_PACKAGE}_FOUND)
            message(FATAL_ERROR "TESSARY_HOST_PACKAGE: no CMake package '${TESSARY_HOST_PACKAGE}' was found "
                "(no ${TESSARY_HOST_PACKAGE}Config.cmake): add the host's prefix to CMAKE_PREFIX_PATH, "
                "or set ${TESSARY_HOST_PACKAGE}_DIR to the directory of that file")
        endif()
        set(tessary_package_targets)
        if(NOT CMAKE_VERSION VERSION_LESS 3.21)
            get_directory_property(tessary_package_targets IMPORTED_TARGETS)
            if(tessary_targets_before)
                list(REMOVE_ITEM tessary_package_targets ${tessary_targets_before})
            endif()
        endif()
    elseif(NOT TESSARY_HOST_INCLUDE_DIRS)
        message(FATAL_ERROR "TESSARY_HOST=external needs TESSARY_HOST_INCLUDE_DIRS: "
            "the directories of the host's headers (KoDi/Kernel.h, VsUiEvent.h, ...); "
            "or the host's CMake package in TESSARY_HOST_PACKAGE")
    endif()
    if(NOT TESSARY_HOST_LIBRARIES)
        if(TESSARY_HOST_PACKAGE)
            message(FATAL_ERROR "TESSARY_HOST_PACKAGE needs TESSARY_HOST_LIBRARIES: "
                "the imported targets of ${TESSARY_HOST_PACKAGE} that are the host's libraries ${tessary_package_targets}")
        endif()
        message(FATAL_ERROR "TESSARY_HOST=external needs TESSARY_HOST_LIBRARIES: "
            "the full paths of the host's libraries")
    endif()
    foreach(dir IN LISTS TESSARY_HOST_INCLUDE_DIRS)
        if(NOT IS_ABSOLUTE "${dir}" OR NOT IS_DIRECTORY "${dir}")
            message(FATAL_ERROR "TESSARY_HOST_INCLUDE_DIRS: '${dir}' is not an absolute path of a directory")
        endif()
    endforeach()
    list(APPEND tessary_host_include_dirs ${TESSARY_HOST_INCLUDE_DIRS})
    foreach(library IN LISTS TESSARY_HOST_LIBRARIES)
        if(TESSARY_HOST_PACKAGE)
            # A path here would be written into the installed package: only the package's targets.
            set(known ON)
            if(tessary_package_targets)
                list(FIND tessary_package_targets "${library}" at)
                if(at EQUAL -1)
                    set(known OFF)
                endif()
            endif()
            if(NOT TARGET "${library}" OR NOT known)
                message(FATAL_ERROR "TESSARY_HOST_LIBRARIES: '${library}' is not a target of the package "
                    "${TESSARY_HOST_PACKAGE} (its targets: ${tessary_package_targets})")
            endif()
            get_target_property(dirs "${library}" INTERFACE_INCLUDE_DIRECTORIES)
            foreach(dir IN LISTS dirs)
                if(dir AND NOT dir MATCHES "\\$<")
                    list(APPEND tessary_host_include_dirs "${dir}")
                endif()
            endforeach()
        elseif(library MATCHES "::")
            message(FATAL_ERROR "TESSARY_HOST_LIBRARIES: '${library}' is a target name: "
                "name the host's CMake package that makes it in TESSARY_HOST_PACKAGE")
        elseif(NOT IS_ABSOLUTE "${library}" OR IS_DIRECTORY "${library}" OR NOT EXISTS "${library}")
            message(FATAL_ERROR "TESSARY_HOST_LIBRARIES: '${library}' is not the full path of a library file")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES tessary_host_include_dirs)
    # The headers the library's sources include; all of them must come from the host.
    foreach(header KoDi/Kernel.h KoDi/Context.h KoGe/PaintbufferObject.h KoGe/FramebufferObject.h
            VsUiEvent.h VsObjDoc.h Tarvik/Quarn/Ap/Base.h Tarvik/Quarn/Ds/System.h Tarvik/Quarn/Ds/Document.h)
        set(found OFF)
        foreach(dir IN LISTS tessary_host_include_dirs)
            if(EXISTS "${dir}/${header}")
                set(found ON)
            endif()
        endforeach()
        if(NOT found)
            if(TESSARY_HOST_PACKAGE AND NOT TESSARY_HOST_INCLUDE_DIRS)
                message(FATAL_ERROR "the include directories of TESSARY_HOST_LIBRARIES (${tessary_host_include_dirs}) "
                    "hold no ${header}: add its directory to TESSARY_HOST_INCLUDE_DIRS")
            endif()
            message(FATAL_ERROR "TESSARY_HOST_INCLUDE_DIRS (${tessary_host_include_dirs}) holds no ${header}")
        endif()
    endforeach()
    tessary_check_host_contract(INCLUDE_DIRS ${TESSARY_HOST_INCLUDE_DIRS} LINK_LIBRARIES ${TESSARY_HOST_LIBRARIES})
endif()

# tessary_host_library_files(<out-var>): the files of the host's libraries, from their paths or
# from the imported targets' locations (any configuration's), for the library's RUNPATH.
function(tessary_host_library_files out)
    set(files)
    foreach(library IN LISTS TESSARY_HOST_LIBRARIES)
        if(NOT TARGET "${library}")
            list(APPEND files "${library}")
            continue()
        endif()
        get_target_property(configs "${library}" IMPORTED_CONFIGURATIONS)
        set(location)
        foreach(config IN LISTS configs)
            string(TOUPPER "${config}" config)
            get_target_property(location "${library}" IMPORTED_LOCATION_${config})
            if(location)
                break()
            endif()
        endforeach()
        if(NOT location)
            get_target_property(location "${library}" IMPORTED_LOCATION)
        endif()
        if(location)
            list(APPEND files "${location}")
        endif()
    endforeach()
    set(${out} "${files}" PARENT_SCOPE)
endfunction()

function(tessary_add_host_target)
    add_library(tessary_host INTERFACE)
    add_library(Tessary::Host ALIAS tessary_host)
    set_target_properties(tessary_host PROPERTIES EXPORT_NAME Host)
    if(TESSARY_HOST STREQUAL "standin")
        target_link_libraries(tessary_host INTERFACE Tessary::HostStandin)
    elseif(TESSARY_HOST_PACKAGE)
        # The package's targets carry their headers; directories given besides serve this build
        # only, so the installed package names the targets and no path.
        foreach(dir IN LISTS TESSARY_HOST_INCLUDE_DIRS)
            target_include_directories(tessary_host SYSTEM INTERFACE $<BUILD_INTERFACE:${dir}>)
        endforeach()
        target_link_libraries(tessary_host INTERFACE ${TESSARY_HOST_LIBRARIES})
    else()
        # The host's headers are the host's: their warnings are not the library's to fix, as with
        # the headers of an imported target.
        target_include_directories(tessary_host SYSTEM INTERFACE ${TESSARY_HOST_INCLUDE_DIRS})
        target_link_libraries(tessary_host INTERFACE ${TESSARY_HOST_LIBRARIES})
    endif()
    if(TESSARY_INSTALL)
        install(TARGETS tessary_host EXPORT TessaryTargets COMPONENT Tessary)
    endif()
endfunction()
