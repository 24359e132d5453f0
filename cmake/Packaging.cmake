# The Debian package, made by CPack from the install rules (scripts/package.sh).
# Dependencies come from dpkg-shlibdeps; the documentation files Debian requires
# (copyright, a compressed changelog) are installed with the package.
set(VG_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/vindelgang)
set(VG_CHANGELOG_GZ ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${VG_CHANGELOG_GZ}
    COMMAND ${VG_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/cmake/debian/changelog > ${VG_CHANGELOG_GZ}
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/debian/changelog
    VERBATIM)
add_custom_target(vg_changelog ALL DEPENDS ${VG_CHANGELOG_GZ})
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${VG_CHANGELOG_GZ}
    DESTINATION ${VG_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vindelgang)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vindelgang developers")
set(CPACK_PACKAGE_CONTACT "Vindelgang developers <vindelgang@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "maze screen saver for the X11 screen-saver daemons")
set(CPACK_PACKAGE_DESCRIPTION
    "Vindelgang carves a maze one cell per step in the colours of a palette,\n"
    "solves it visibly from the top-left to the bottom-right cell, pauses and\n"
    "starts the next.\n"
    "\n"
    "The package holds the hack for the X11 screen-saver daemon and for MATE's\n"
    "and Xfce's savers (also usable full screen with an idle runner on Wayland),\n"
    "the settings program vindelgang-settings with a live preview, and\n"
    "vindelgang-render, which draws the same mazes into PNG, PPM or GIF files.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver | mate-screensaver | swayidle")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian/CompressManPages.cmake)
# Only the files of the install rules: nothing of the build tree's tests.
set(CPACK_DEB_COMPONENT_INSTALL OFF)
include(CPack)
