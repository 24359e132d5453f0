# Manual pages are installed gzip-compressed, as Debian's policy wants them.
find_program(VG_GZIP gzip REQUIRED)

# vg_install_man_page(SOURCE SECTION): SOURCE (a file beside the calling CMakeLists.txt)
# compressed at build time and installed to man/manSECTION.
function(vg_install_man_page source section)
    get_filename_component(name ${source} NAME)
    set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
    add_custom_command(OUTPUT ${compressed}
        COMMAND ${VG_GZIP} -9 -n -c ${CMAKE_CURRENT_SOURCE_DIR}/${source} > ${compressed}
        DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${source}
        VERBATIM)
    string(MAKE_C_IDENTIFIER "man_${name}" target)
    add_custom_target(${target} ALL DEPENDS ${compressed})
    install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
