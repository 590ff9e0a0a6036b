# The Debian package's own build of the program (the system's shared
# ncursesw, hardened, its documents) in the folder `dir` of this build,
# built with the target `name` at every build: the package scenario makes
# the package from it, the benchmarks measure its program. Made once when
# both ask for it.
include(ExternalProject)
function(add_package_build name dir)
  if(TARGET ${name})
    return()
  endif()
  ExternalProject_Add(${name}
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${dir}
    PREFIX ${dir}-stamps
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DPRINTWARDEN_PACKAGE=ON
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
endfunction()
