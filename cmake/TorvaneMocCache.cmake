# moc through tools/moc_cache.py, which keeps moc's results keyed on what moc
# read, so a second clone or the other build tree does not run moc again
# (docs/building.md, "moc cache"). Like the compiler cache it changes nothing
# in what is built, and TORVANE_MOC_CACHE=OFF calls moc directly.
include_guard(GLOBAL)
option(TORVANE_MOC_CACHE "Run moc through the project's moc cache" ON)

function(_torvane_moc_cache_directory dir wrapper)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_property(TARGET ${target} PROPERTY AUTOMOC_EXECUTABLE "${wrapper}")
    endif()
    # No <target>_EXPORTS definition on the sanitizer tree's shared
    # libraries: nothing uses it on this platform, and without it moc reads
    # a library's headers with the same arguments in both trees.
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      set_property(TARGET ${target} PROPERTY DEFINE_SYMBOL "")
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _torvane_moc_cache_directory("${subdir}" "${wrapper}")
  endforeach()
endfunction()

# Called once, at the end of the top-level CMakeLists, when every target is
# defined.
function(torvane_moc_cache)
  if(NOT TORVANE_MOC_CACHE OR NOT TARGET Qt6::moc)
    return()
  endif()
  get_target_property(moc Qt6::moc LOCATION)
  # AUTOMOC takes one program, so a small generated script passes the cache
  # the real moc and the clone's two roots.
  set(wrapper "${CMAKE_BINARY_DIR}/tools/moc")
  set(content "#!/bin/sh\nexec \"${Python3_EXECUTABLE}\" \"${CMAKE_SOURCE_DIR}/tools/moc_cache.py\" \"${moc}\" \"${CMAKE_SOURCE_DIR}\" \"${CMAKE_BINARY_DIR}\" \"$@\"\n")
  torvane_write_if_changed("${wrapper}" "${content}")
  file(CHMOD "${wrapper}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  _torvane_moc_cache_directory("${CMAKE_SOURCE_DIR}" "${wrapper}")
endfunction()
