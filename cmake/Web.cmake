# The parts of the tree that the browser page is built from (the `web` preset): the
# portable libraries and the page. Native programs, tests and benchmarks stay out.

# Optimised across files at link time: the engine's steps call the grids, the palette and
# the canvas in other files, and WebAssembly gains more from inlining across them than
# native code does (docs/PERFORMANCE.md, "The browser page").
add_compile_options(-flto)
add_link_options(-flto)

add_subdirectory(platform)
add_subdirectory(config)
add_subdirectory(engine)
add_subdirectory(mazerun)
add_subdirectory(setup)
add_subdirectory(tools)
add_subdirectory(web)
