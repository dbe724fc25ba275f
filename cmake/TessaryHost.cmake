# The host the library is built against. Checks the TESSARY_HOST* cache entries here, before
# anything is searched for; tessary_add_host_target() then makes the target tessary_host
# (Tessary::Host in the package), which carries the host's headers and libraries to the library
# and to whatever links the library.
include(${CMAKE_CURRENT_LIST_DIR}/TessaryHostContract.cmake)

if(NOT TESSARY_HOST MATCHES "^(standin|external)$")
    message(FATAL_ERROR "TESSARY_HOST is '${TESSARY_HOST}': it must be standin or external")
endif()

if(TESSARY_HOST STREQUAL "standin")
    if(TESSARY_HOST_INCLUDE_DIRS OR TESSARY_HOST_LIBRARIES)
        message(FATAL_ERROR "TESSARY_HOST_INCLUDE_DIRS and TESSARY_HOST_LIBRARIES are for "
            "TESSARY_HOST=external; the stand-in brings its own. Set TESSARY_HOST=external, or clear them.")
    endif()
else()
    if(NOT TESSARY_HOST_INCLUDE_DIRS)
        message(FATAL_ERROR "TESSARY_HOST=external needs TESSARY_HOST_INCLUDE_DIRS: "
            "the directories of the host's headers (KoDi/Kernel.h, VsUiEvent.h, ...)")
    endif()
    if(NOT TESSARY_HOST_LIBRARIES)
        message(FATAL_ERROR "TESSARY_HOST=external needs TESSARY_HOST_LIBRARIES: "
            "the full paths of the host's libraries")
    endif()
    foreach(dir IN LISTS TESSARY_HOST_INCLUDE_DIRS)
        if(NOT IS_ABSOLUTE "${dir}" OR NOT IS_DIRECTORY "${dir}")
            message(FATAL_ERROR "TESSARY_HOST_INCLUDE_DIRS: '${dir}' is not an absolute path of a directory")
        endif()
    endforeach()
    # The headers the library's sources include; all of them must come from the host.
    foreach(header KoDi/Kernel.h KoDi/Context.h KoGe/PaintbufferObject.h KoGe/FramebufferObject.h
            VsUiEvent.h VsObjDoc.h Tarvik/Quarn/Ap/Base.h Tarvik/Quarn/Ds/System.h Tarvik/Quarn/Ds/Document.h)
        set(found OFF)
        foreach(dir IN LISTS TESSARY_HOST_INCLUDE_DIRS)
            if(EXISTS "${dir}/${header}")
                set(found ON)
            endif()
        endforeach()
        if(NOT found)
            message(FATAL_ERROR "TESSARY_HOST_INCLUDE_DIRS (${TESSARY_HOST_INCLUDE_DIRS}) holds no ${header}")
        endif()
    endforeach()
    foreach(library IN LISTS TESSARY_HOST_LIBRARIES)
        if(NOT IS_ABSOLUTE "${library}" OR IS_DIRECTORY "${library}" OR NOT EXISTS "${library}")
            message(FATAL_ERROR "TESSARY_HOST_LIBRARIES: '${library}' is not the full path of a library file")
        endif()
    endforeach()
    tessary_check_host_contract(INCLUDE_DIRS ${TESSARY_HOST_INCLUDE_DIRS} LINK_LIBRARIES ${TESSARY_HOST_LIBRARIES})
endif()

function(tessary_add_host_target)
    add_library(tessary_host INTERFACE)
    add_library(Tessary::Host ALIAS tessary_host)
    set_target_properties(tessary_host PROPERTIES EXPORT_NAME Host)
    if(TESSARY_HOST STREQUAL "standin")
        target_link_libraries(tessary_host INTERFACE Tessary::HostStandin)
    else()
        target_include_directories(tessary_host INTERFACE ${TESSARY_HOST_INCLUDE_DIRS})
        target_link_libraries(tessary_host INTERFACE ${TESSARY_HOST_LIBRARIES})
    endif()
    if(TESSARY_INSTALL)
        install(TARGETS tessary_host EXPORT TessaryTargets COMPONENT Tessary)
    endif()
endfunction()
