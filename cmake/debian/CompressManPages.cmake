# Run by CPack on the staged files before it packs them: Debian's policy wants manual
# pages gzip-compressed, so any page an install rule put there uncompressed is compressed
# here (vg_install_man_page already installs compressed ones).
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/man*/*")
foreach(page IN LISTS pages)
    if(NOT page MATCHES "\\.gz$" AND NOT IS_SYMLINK "${page}")
        execute_process(COMMAND gzip -9 -n "${page}" RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "cannot compress ${page}")
        endif()
    endif()
endforeach()
