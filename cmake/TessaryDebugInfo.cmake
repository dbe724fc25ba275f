# tessary_split_debug_info(<target> <component>): on MinGW the DLL is built without its debug
# information, which goes into <file>.debug beside it, named in the DLL's .gnu_debuglink (file
# name and checksum), where gdb looks for it. The DLL that is shipped stays small; the .debug
# file is installed beside it, in the same component.
function(tessary_split_debug_info target component)
    if(NOT MINGW OR NOT CMAKE_OBJCOPY)
        return()
    endif()
    set(file $<TARGET_FILE:${target}>)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_OBJCOPY} --only-keep-debug ${file} ${file}.debug
        COMMAND ${CMAKE_OBJCOPY} --strip-unneeded ${file}
        COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=${file}.debug ${file}
        WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
        VERBATIM)
    if(TESSARY_INSTALL)
        install(FILES ${file}.debug DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})
    endif()
endfunction()
