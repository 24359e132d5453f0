# Puts the page together (cmake -P): the served site, with the module beside the page,
# and vindelgang.html, the same page as one file with the style, the scripts and the
# WebAssembly inside, for opening from disk.
#   -DSOURCE_DIR= the page's sources  -DMODULE= vindelgang.js (its .wasm beside it)
#   -DSINGLE_MODULE= the module with the WebAssembly inside  -DSITE= the output folder
#   -DPAGE_SCRIPTS= the page's script modules (page/NAME.js), comma-separated, in order
#   -DICON= the project's icon (SVG)  -DVERSION= the project's version
get_filename_component(module_dir "${MODULE}" DIRECTORY)
file(MAKE_DIRECTORY "${SITE}")
file(COPY "${SOURCE_DIR}/index.html" "${SOURCE_DIR}/vindelgang.css" "${SOURCE_DIR}/manifest.webmanifest"
     "${MODULE}" "${module_dir}/vindelgang.wasm" DESTINATION "${SITE}")
configure_file("${ICON}" "${SITE}/vindelgang.svg" COPYONLY)

# vindelgang-page.js: the modules in one scope of their own, sharing one namespace.
string(REPLACE "," ";" page_scripts "${PAGE_SCRIPTS}")
set(script "// Vindelgang in the browser. Joined from the page's modules (web/page/) by AssemblePage.cmake.\n(function () {\n\"use strict\";\nconst page = {};\n")
foreach(name IN LISTS page_scripts)
    file(READ "${SOURCE_DIR}/page/${name}.js" part)
    string(APPEND script "\n// ==== page/${name}.js\n${part}")
endforeach()
string(APPEND script "})();\n")
file(WRITE "${SITE}/vindelgang-page.js" "${script}")

# service-worker.js: the served files, in a cache named after the version and their digest.
set(served index.html vindelgang.css vindelgang-page.js vindelgang.js vindelgang.wasm
    manifest.webmanifest vindelgang.svg)
set(digests "")
set(files "\"./\"")
foreach(name IN LISTS served)
    file(SHA256 "${SITE}/${name}" digest)
    string(APPEND digests "${digest}")
    string(APPEND files ", \"${name}\"")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING "${digest}" 0 12 digest)
set(VG_CACHE "vindelgang-${VERSION}-${digest}")
set(VG_FILES "${files}")
configure_file("${SOURCE_DIR}/service-worker.js" "${SITE}/service-worker.js" @ONLY)

file(READ "${SOURCE_DIR}/index.html" page)
file(READ "${SOURCE_DIR}/vindelgang.css" style)
file(READ "${SINGLE_MODULE}" module)

# Inside a script element nothing may close it early.
foreach(name script module)
    string(REPLACE "</script" "<\\/script" ${name} "${${name}}")
endforeach()

# Style and scripts hold semicolons, so no CMake list may carry them.
function(inline from to)
    string(FIND "${page}" "${from}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "index.html has no ${from}")
    endif()
    string(REPLACE "${from}" "${to}" replaced "${page}")
    set(page "${replaced}" PARENT_SCOPE)
endfunction()
# The one file has nothing beside it: no manifest, and the icon inside.
file(READ "${ICON}" icon HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "%\\1" icon "${icon}")
inline("<link rel=\"icon\" href=\"vindelgang.svg\" type=\"image/svg+xml\">"
       "<link rel=\"icon\" href=\"data:image/svg+xml,${icon}\" type=\"image/svg+xml\">")
inline("<link rel=\"manifest\" href=\"manifest.webmanifest\">\n" "")
inline("<link rel=\"stylesheet\" href=\"vindelgang.css\">" "<style>\n${style}</style>")
inline("<script src=\"vindelgang.js\"></script>" "<script>\n${module}</script>")
inline("<script src=\"vindelgang-page.js\"></script>" "<script>\n${script}</script>")
file(WRITE "${SITE}/vindelgang.html" "${page}")
