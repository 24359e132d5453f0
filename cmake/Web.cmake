# The parts of the tree that the browser page is built from (the `web` preset): the
# portable libraries and the page. Native programs, tests and benchmarks stay out.
add_subdirectory(platform)
add_subdirectory(config)
add_subdirectory(engine)
add_subdirectory(mazerun)
add_subdirectory(setup)
add_subdirectory(tools)
add_subdirectory(web)
