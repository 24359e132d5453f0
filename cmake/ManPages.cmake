# Manual pages are installed gzip-compressed, as Debian's policy wants them.
find_program(VG_GZIP gzip REQUIRED)

# vg_install_man_page(SOURCE SECTION): SOURCE (a file beside the calling CMakeLists.txt)
# with @PROJECT_VERSION@ replaced by the project's version, compressed at build time and
# installed to man/manSECTION.
function(vg_install_man_page source section)
    get_filename_component(name ${source} NAME)
    set(configured ${CMAKE_CURRENT_BINARY_DIR}/${name})
    configure_file(${CMAKE_CURRENT_SOURCE_DIR}/${source} ${configured} @ONLY)
    set(compressed ${configured}.gz)
    add_custom_command(OUTPUT ${compressed}
        COMMAND ${VG_GZIP} -9 -n -c ${configured} > ${compressed}
        DEPENDS ${configured}
        VERBATIM)
    string(MAKE_C_IDENTIFIER "man_${name}" target)
    add_custom_target(${target} ALL DEPENDS ${compressed})
    install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
