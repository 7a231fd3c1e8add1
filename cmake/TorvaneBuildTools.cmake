# The compiler cache and the linker: tools that make builds faster and
# change nothing in what is built. Both are optional; without them the build
# uses the plain compiler and the system's default linker.
include_guard(GLOBAL)

# Writes file with content unless it already holds it, so a new configure
# run does not make a generated file (a unity batch, the moc wrapper) look
# changed.
function(torvane_write_if_changed file content)
  if(EXISTS "${file}")
    file(READ "${file}" old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE "${file}" "${content}")
endfunction()

# ccache as the compiler launcher when installed. scripts/build sets where the
# cache lives and how it is shared between clones (docs/building.md); a
# launcher given on the command line is kept.
option(TORVANE_CCACHE "Compile through ccache when it is installed" ON)
if(TORVANE_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(TORVANE_CCACHE_PROGRAM ccache)
  if(TORVANE_CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER ${TORVANE_CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${TORVANE_CCACHE_PROGRAM})
  endif()
endif()

# A target's moc runs as soon as its own sources are there, not after the
# libraries it links are built: moc reads only the target's headers.
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)

# lld links the many test programs against the static libraries several times
# faster than the default linker.
option(TORVANE_LLD "Link with lld when it is installed" ON)
if(TORVANE_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld TORVANE_HAVE_LLD)
  if(TORVANE_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
