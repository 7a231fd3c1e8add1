# Unity batches: a target's sources compiled in groups, each group as one
# translation unit that includes its sources. The Qt, standard and GoogleTest
# headers nearly every source includes are then parsed once per group instead
# of once per source, which more than halves the time of a build from
# nothing. Off (TORVANE_UNITY_BUILD=OFF), each source compiles alone, which
# rebuilds less after an edit.
#
# CMake's own unity build includes the sources by their absolute paths, so a
# second clone in another folder would miss the compiler cache; the batches
# made here include them relative to the batch file, which lies in the same
# place of every clone's tree.
#
# Left to compile alone: sources that include their own moc output and
# sources marked SKIP_UNITY_BUILD_INCLUSION. Generated service and table units
# join their target's batches: they are made before the target compiles. So
# does the target's own moc output (AUTOMOC's mocs_compilation.cpp).
include_guard(GLOBAL)

option(TORVANE_UNITY_BUILD "Compile each target's sources in batches" ON)
set(TORVANE_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per translation unit of a unity batch")

# A type in an unnamed namespace of a source is, seen from its batch, one of
# an included file, which GCC warns about for a fixture whose test lies
# outside that namespace; within one translation unit the warning is moot.
if(TORVANE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
endif()

# The sources of target that may share a batch, as absolute paths.
function(_torvane_unity_members target out_var)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(members)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$" OR source MATCHES "^\\$<")
      continue()
    endif()
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${source_dir}")
    get_source_file_property(generated "${path}" TARGET_DIRECTORY ${target} GENERATED)
    get_source_file_property(skip "${path}" TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    if(skip OR (NOT generated AND NOT EXISTS "${path}"))
      continue()
    endif()
    # A generated source (a service's or a table's units) is made before any
    # source of its target compiles, so its batch finds it; it never includes
    # moc output.
    if(NOT generated)
      file(STRINGS "${path}" moc_includes REGEX "^#include \".*\\.moc\"")
      if(moc_includes)
        continue()
      endif()
    endif()
    list(APPEND members "${path}")
  endforeach()
  set(${out_var} "${members}" PARENT_SCOPE)
endfunction()

# The file through which AUTOMOC compiles target's moc output, or "" when
# target has none.
function(_torvane_unity_moc_output target out_var)
  get_target_property(automoc ${target} AUTOMOC)
  set(path "")
  if(automoc)
    get_target_property(binary_dir ${target} BINARY_DIR)
    set(path "${binary_dir}/${target}_autogen/mocs_compilation.cpp")
  endif()
  set(${out_var} "${path}" PARENT_SCOPE)
endfunction()

# Compiles the listed sources (of target's directory) in batches that target
# builds: each source stops being compiled where it is listed, and the
# batches join target's sources. Target's own moc output joins the last
# batch: compiled alone it would parse the Qt headers once more. It comes
# first there, before any source's using-directives.
function(_torvane_unity_batch target members)
  list(LENGTH members count)
  if(count LESS 2)
    return()
  endif()
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(folder "${binary_dir}/${target}_unity")
  _torvane_unity_moc_output(${target} moc_output)
  math(EXPR last_start "((${count} - 1) / ${TORVANE_UNITY_BATCH_SIZE}) * ${TORVANE_UNITY_BATCH_SIZE}")
  set(batch_files)
  set(content)
  set(in_batch 0)
  set(index 0)
  set(position 0)
  foreach(path IN LISTS members)
    if(position EQUAL last_start AND moc_output)
      file(RELATIVE_PATH relative "${folder}" "${moc_output}")
      string(APPEND content "#include \"${relative}\"\n")
    endif()
    math(EXPR position "${position} + 1")
    file(RELATIVE_PATH relative "${folder}" "${path}")
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR in_batch "${in_batch} + 1")
    if(in_batch EQUAL TORVANE_UNITY_BATCH_SIZE)
      torvane_write_if_changed("${folder}/unity_${index}.cpp" "${content}")
      list(APPEND batch_files "${folder}/unity_${index}.cpp")
      math(EXPR index "${index} + 1")
      set(content)
      set(in_batch 0)
    endif()
  endforeach()
  if(in_batch GREATER 0)
    torvane_write_if_changed("${folder}/unity_${index}.cpp" "${content}")
    list(APPEND batch_files "${folder}/unity_${index}.cpp")
  endif()
  if(moc_output)
    set_source_files_properties("${moc_output}" TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  endif()
  set_source_files_properties(${members} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${batch_files})
endfunction()

function(_torvane_unity_target target)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
    return()
  endif()
  _torvane_unity_members(${target} members)
  _torvane_unity_batch(${target} "${members}")
endfunction()

# Whether a test program of a folder's executable compiles with exactly what
# the executable sees: it links everything publicly and sets nothing the
# executable does not, so its sources may be batched with the other
# programs' sources.
function(_torvane_folder_member_shareable member executable out_var)
  set(shareable TRUE)
  get_target_property(linked ${member} LINK_LIBRARIES)
  get_target_property(passed ${member} INTERFACE_LINK_LIBRARIES)
  if(NOT "${linked}" STREQUAL "${passed}")
    set(shareable FALSE)
  endif()
  foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS INCLUDE_DIRECTORIES COMPILE_FEATURES)
    get_target_property(own ${member} ${property})
    get_target_property(seen ${executable} ${property})
    if(NOT own)
      set(own "")
    endif()
    if(NOT seen)
      set(seen "")
    endif()
    if(NOT "${own}" STREQUAL "${seen}")
      set(shareable FALSE)
    endif()
  endforeach()
  set(${out_var} ${shareable} PARENT_SCOPE)
endfunction()

# A folder's test executable (the sanitizer tree's): the sources of its
# shareable programs are batched together, as the executable's own; the
# programs stay its libraries (their tests are chosen by source at run time,
# tests/support/TestSelection.h). Sets out_var to the programs it took.
function(_torvane_unity_folder_program executable out_var)
  get_target_property(members ${executable} TORVANE_FOLDER_PROGRAM_MEMBERS)
  set(taken)
  set(sources)
  foreach(member IN LISTS members)
    _torvane_folder_member_shareable(${member} ${executable} shareable)
    if(shareable)
      _torvane_unity_members(${member} member_sources)
      list(APPEND sources ${member_sources})
      list(APPEND taken ${member})
    endif()
  endforeach()
  list(LENGTH sources count)
  if(count LESS 2)
    set(taken)
  else()
    _torvane_unity_batch(${executable} "${sources}")
  endif()
  set(${out_var} "${taken}" PARENT_SCOPE)
endfunction()

function(_torvane_unity_directory dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  set(taken)
  foreach(target IN LISTS targets)
    get_target_property(members ${target} TORVANE_FOLDER_PROGRAM_MEMBERS)
    if(members)
      _torvane_unity_folder_program(${target} programs)
      list(APPEND taken ${programs})
    endif()
  endforeach()
  foreach(target IN LISTS targets)
    get_target_property(members ${target} TORVANE_FOLDER_PROGRAM_MEMBERS)
    if(NOT members AND NOT target IN_LIST taken)
      _torvane_unity_target(${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _torvane_unity_directory("${subdir}")
  endforeach()
endfunction()

# Batches the sources of every target of the tree: called once, at the end of
# the top-level CMakeLists, when every target has its sources.
function(torvane_unity_batches)
  if(TORVANE_UNITY_BUILD)
    _torvane_unity_directory("${CMAKE_SOURCE_DIR}")
  endif()
endfunction()
