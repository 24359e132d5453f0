# Puts the page together (cmake -P): the served site, with the module beside the page,
# and vindelgang.html, the same page as one file with the style, the scripts and the
# WebAssembly inside, for opening from disk.
#   -DSOURCE_DIR= the page's sources  -DMODULE= vindelgang.js (its .wasm beside it)
#   -DSINGLE_MODULE= the module with the WebAssembly inside  -DSITE= the output folder
#   -DPAGE_SCRIPTS= the page's script modules (page/NAME.js), comma-separated, in order
get_filename_component(module_dir "${MODULE}" DIRECTORY)
file(MAKE_DIRECTORY "${SITE}")
file(COPY "${SOURCE_DIR}/index.html" "${SOURCE_DIR}/vindelgang.css"
     "${MODULE}" "${module_dir}/vindelgang.wasm" DESTINATION "${SITE}")

# vindelgang-page.js: the modules in one scope of their own, sharing one namespace.
string(REPLACE "," ";" page_scripts "${PAGE_SCRIPTS}")
set(script "// Vindelgang in the browser. Joined from the page's modules (web/page/) by AssemblePage.cmake.\n(function () {\n\"use strict\";\nconst page = {};\n")
foreach(name IN LISTS page_scripts)
    file(READ "${SOURCE_DIR}/page/${name}.js" part)
    string(APPEND script "\n// ==== page/${name}.js\n${part}")
endforeach()
string(APPEND script "})();\n")
file(WRITE "${SITE}/vindelgang-page.js" "${script}")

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
inline("<link rel=\"stylesheet\" href=\"vindelgang.css\">" "<style>\n${style}</style>")
inline("<script src=\"vindelgang.js\"></script>" "<script>\n${module}</script>")
inline("<script src=\"vindelgang-page.js\"></script>" "<script>\n${script}</script>")
file(WRITE "${SITE}/vindelgang.html" "${page}")
