# The one version of every product: project(Vindelgang VERSION ...) in CMakeLists.txt.
# Programs include "VindelgangVersion.h" (link vg_version); the Windows resource script
# includes it too; manual pages get it through vg_install_man_page; CPack and the MSI
# packages read PROJECT_VERSION.
configure_file(${CMAKE_CURRENT_LIST_DIR}/Version.h.in
    ${PROJECT_BINARY_DIR}/generated/VindelgangVersion.h @ONLY)
add_library(vg_version INTERFACE)
target_include_directories(vg_version INTERFACE ${PROJECT_BINARY_DIR}/generated)

# The change logs are written by hand; they must name this version at their top, so a
# release never ships with a Debian changelog or CHANGELOG.md of another version.
string(REPLACE "." "\\." vg_version_pattern ${PROJECT_VERSION})
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/debian/changelog vg_debian_top LIMIT_COUNT 1)
if(NOT vg_debian_top MATCHES "^vindelgang \\(${vg_version_pattern}\\) ")
    message(FATAL_ERROR "cmake/debian/changelog begins with '${vg_debian_top}', "
        "not with version ${PROJECT_VERSION}: add an entry for it")
endif()
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md vg_release_heading
    REGEX "^## \\[[0-9]" LIMIT_COUNT 1)
if(NOT vg_release_heading MATCHES "^## \\[${vg_version_pattern}\\]")
    message(FATAL_ERROR "the newest release in CHANGELOG.md is '${vg_release_heading}', "
        "not ${PROJECT_VERSION}: add a section for it")
endif()
