# Helpers that keep the per-folder CMakeLists short.

# Adds each listed folder; a listed folder without a CMakeLists.txt is an error,
# so the list stays the true map of the tree.
function(torvane_add_folders)
  foreach(dir IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "torvane_add_folders: folder '${dir}' has no CMakeLists.txt")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()

# torvane_expose_headers(<target>)
# Makes the headers of the calling folder (not of its sub-folders) visible to
# the target and to whatever links it, as "<folder>/<name>.h". They are staged
# as links under <build>/include/<target>/, so a target sees only the headers
# of itself and of the targets it links: including a header of a higher layer
# fails to build.
function(torvane_expose_headers target)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${rel})
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(header IN LISTS headers)
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${rel}/${name} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# TORVANE_SHARED_LIBRARIES makes the project's libraries shared (the sanitizer
# tree's default): there every test program would otherwise carry its own
# instrumented copy of most of the tree, several hundred megabytes each, which
# costs the disk and the link more than loading the libraries costs the tests.
# They are all placed in one folder, so a program's search path has one entry.
option(TORVANE_SHARED_LIBRARIES "Build the project's libraries as shared libraries" ${TORVANE_SANITIZE})
if(TORVANE_SHARED_LIBRARIES)
  set(TORVANE_FOLDER_LIBRARY_TYPE SHARED)
  set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
else()
  set(TORVANE_FOLDER_LIBRARY_TYPE STATIC)
endif()

# torvane_add_folder_library(<target> [PUBLIC|PRIVATE <libraries>...])
# The library of the calling folder: a library (static unless
# TORVANE_SHARED_LIBRARIES) of every .cpp file in the folder (not in its
# sub-folders), its headers exposed as torvane_expose_headers does, linked with
# the arguments that follow the name as target_link_libraries takes them.
function(torvane_add_folder_library target)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${target} ${TORVANE_FOLDER_LIBRARY_TYPE} ${sources})
  torvane_expose_headers(${target})
  if(ARGN)
    target_link_libraries(${target} ${ARGN})
  endif()
endfunction()

# torvane_expose_test_headers(<target>)
# Test helpers and tests include each other as "tests/<folder>/<name>.h": the
# whole tests/ tree is visible to them, and nothing of the sources beyond the
# targets they link.
function(torvane_expose_test_headers target)
  set(root ${CMAKE_BINARY_DIR}/include/_tests)
  if(NOT EXISTS ${root}/tests)
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/tests ${root}/tests SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# torvane_add_test(<name> SOURCES ... LIBS ... [QT] [PREFIX <text>] [LABELS ...])
# One GoogleTest executable. Tests run with TORVANE_HOME pointed at a fresh
# temporary folder by the shared test main. QT tests run offscreen and are
# discovered when the tests run, never at build time. PREFIX goes before
# every discovered test name (so `ctest -R <prefix>` selects a suite family).
# A test's time limit; the sanitizer tree runs some three times slower.
if(TORVANE_SANITIZE)
  set(TORVANE_TEST_TIMEOUT 360)
  set(TORVANE_WHOLE_BINARY_TIMEOUT 1200)
else()
  set(TORVANE_TEST_TIMEOUT 120)
  set(TORVANE_WHOLE_BINARY_TIMEOUT 600)
endif()

# TORVANE_TEST_WHOLE_BINARIES runs each test program as one CTest test instead
# of one process per test: the sanitizer tree uses it, where starting an
# instrumented process costs far more than most tests.
option(TORVANE_TEST_WHOLE_BINARIES "One CTest test per test program" OFF)
include(TorvaneTestCosts)

# TORVANE_TEST_PROGRAM_PER_FOLDER, with whole binaries: the test programs of a
# folder link as one executable, tests_<folder> (tests_<folder>_qt for the
# window tests), since each link of the whole tree costs more in the sanitizer
# tree than most programs' tests. Each program keeps its name as a library of
# its objects and as its CTest test, which runs the folder's executable with
# only the program's tests (chosen by their sources: tests/support/
# TestSelection.h), in a process of its own as before.
option(TORVANE_TEST_PROGRAM_PER_FOLDER "Link the test programs of a folder as one executable (with TORVANE_TEST_WHOLE_BINARIES)" OFF)

# TORVANE_TESTS_UNSANITIZED_ONLY: a normal tree beside a sanitizer tree that
# runs the whole suite needs only the test programs whose checks differ in an
# instrumented build: those whose own sources test for the sanitizers
# (__SANITIZE_ADDRESS__, for example a test skipped or with a looser bound
# there). Only they are built and registered, labelled "unsanitized"; the
# other test programs stay out of "all" (scripts/test, docs/building.md).
option(TORVANE_TESTS_UNSANITIZED_ONLY "Build and register only the tests whose checks differ under the sanitizers" OFF)

# Sets out_var to TRUE when a source of the calling folder tests for the
# sanitizers.
function(_torvane_sources_test_sanitizers out_var)
  set(found FALSE)
  foreach(source IN LISTS ARGN)
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(EXISTS "${path}")
      # A source that starts or stops testing for them reconfigures the tree.
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${path}")
      file(STRINGS "${path}" hits REGEX "__SANITIZE_ADDRESS__|__has_feature\\(address_sanitizer\\)")
      if(hits)
        set(found TRUE)
      endif()
    endif()
  endforeach()
  set(${out_var} ${found} PARENT_SCOPE)
endfunction()

function(torvane_add_test name)
  cmake_parse_arguments(T "QT" "PREFIX" "SOURCES;LIBS;LABELS" ${ARGN})
  set(env "TORVANE_STAGE_DIR=${TORVANE_STAGE_DIR};TORVANE_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  set(labels "${T_LABELS}")
  if(T_QT)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
    list(PREPEND labels qt)
  endif()
  if(TORVANE_TEST_PROGRAM_PER_FOLDER AND TORVANE_TEST_WHOLE_BINARIES
      AND NOT TORVANE_TESTS_UNSANITIZED_ONLY)
    _torvane_add_test_to_folder_program(${name} "${T_QT}" "${T_PREFIX}" "${env}" "${labels}"
      SOURCES ${T_SOURCES} LIBS ${T_LIBS})
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} torvane_test_support GTest::gtest GTest::gmock)
  if(T_QT)
    target_link_libraries(${name} PRIVATE torvane_test_main_qt)
  else()
    target_link_libraries(${name} PRIVATE torvane_test_main)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(TORVANE_TESTS_UNSANITIZED_ONLY)
    _torvane_sources_test_sanitizers(differs ${T_SOURCES})
    if(NOT differs)
      set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
      return()
    endif()
    list(APPEND labels unsanitized)
  endif()
  if(TORVANE_TEST_WHOLE_BINARIES)
    _torvane_add_whole_binary_test(${T_PREFIX}${name} "${env}" "${labels}" COMMAND ${name})
  else()
    set(mode POST_BUILD)
    if(T_QT)
      set(mode PRE_TEST)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE ${mode} TEST_PREFIX "${T_PREFIX}" DISCOVERY_TIMEOUT 60
      TEST_LIST ${name}_DISCOVERED)
    _torvane_set_discovered_test_properties(${name} "${env}" "${labels}")
  endif()
endfunction()

# One CTest test that runs a test program (or its part of a folder's program)
# whole, with the costliest started first.
function(_torvane_add_whole_binary_test test env labels)
  cmake_parse_arguments(W "" "" "COMMAND" ${ARGN})
  if(TORVANE_SANITIZE)
    # Through tools/sanitizers/run-test, which reruns a program once when
    # LeakSanitizer's own tracer crashed after its tests passed.
    list(POP_FRONT W_COMMAND program)
    set(W_COMMAND ${CMAKE_SOURCE_DIR}/tools/sanitizers/run-test $<TARGET_FILE:${program}> ${W_COMMAND})
  endif()
  add_test(NAME ${test} COMMAND ${W_COMMAND})
  set_tests_properties(${test} PROPERTIES
    ENVIRONMENT "${env}" LABELS "${labels}" TIMEOUT ${TORVANE_WHOLE_BINARY_TIMEOUT})
  list(FIND TORVANE_TEST_COSTS ${test} at)
  if(at GREATER_EQUAL 0)
    math(EXPR at "${at} + 1")
    list(GET TORVANE_TEST_COSTS ${at} cost)
    set_tests_properties(${test} PROPERTIES COST ${cost})
  endif()
endfunction()

# A test program as part of its folder's executable: its objects form a
# library of its name (so the folder's CMakeLists can add definitions,
# libraries and dependencies to it as to a program), and the folder's
# executable is made when the folder's CMakeLists has been read.
function(_torvane_add_test_to_folder_program name qt prefix env labels)
  cmake_parse_arguments(G "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} OBJECT ${G_SOURCES})
  target_link_libraries(${name} PUBLIC ${G_LIBS} torvane_test_support GTest::gtest GTest::gmock)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" program ${folder})
  set(main torvane_test_main)
  if(qt)
    set(program ${program}_qt)
    set(main torvane_test_main_qt)
  endif()
  set(sources)
  foreach(source IN LISTS G_SOURCES)
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${path})
    list(APPEND sources ${path})
  endforeach()
  get_property(members DIRECTORY PROPERTY TORVANE_FOLDER_PROGRAM_${program})
  if(NOT members)
    # A deferred call reads its arguments' variables when it runs: the values
    # go in as text now.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _torvane_make_folder_program ${program} ${main})")
  endif()
  set_property(DIRECTORY APPEND PROPERTY TORVANE_FOLDER_PROGRAM_${program} ${name})
  set_property(DIRECTORY APPEND PROPERTY TORVANE_FOLDER_PROGRAM_${program}_SOURCES ${sources})
  set_property(TARGET ${name} PROPERTY TORVANE_TEST_SOURCES "${sources}")
  set_property(TARGET ${name} PROPERTY TORVANE_TEST_NAME "${prefix}${name}")
  set_property(TARGET ${name} PROPERTY TORVANE_TEST_ENVIRONMENT "${env}")
  set_property(TARGET ${name} PROPERTY TORVANE_TEST_LABELS "${labels}")
endfunction()

function(_torvane_make_folder_program program main)
  get_property(members DIRECTORY PROPERTY TORVANE_FOLDER_PROGRAM_${program})
  get_property(all_sources DIRECTORY PROPERTY TORVANE_FOLDER_PROGRAM_${program}_SOURCES)
  set(executable tests_${program})
  add_executable(${executable})
  target_link_libraries(${executable} PRIVATE ${members} ${main})
  # Unity batches may then span the folder's programs (cmake/TorvaneUnity.cmake).
  set_property(TARGET ${executable} PROPERTY TORVANE_FOLDER_PROGRAM_MEMBERS ${members})
  set_target_properties(${executable} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  list(JOIN all_sources "," all_sources)
  set(unlisted --torvane-unlisted-too)
  foreach(member IN LISTS members)
    foreach(property SOURCES NAME ENVIRONMENT LABELS)
      get_property(${property} TARGET ${member} PROPERTY TORVANE_TEST_${property})
    endforeach()
    list(JOIN SOURCES "," SOURCES)
    _torvane_add_whole_binary_test(${NAME} "${ENVIRONMENT}" "${LABELS}" COMMAND ${executable}
      --torvane-sources=${SOURCES} --torvane-folder-sources=${all_sources} ${unlisted})
    set(unlisted)
  endforeach()
endfunction()

# Gives the tests discovered from a program their environment, labels and
# time limit. gtest_discover_tests' own PROPERTIES would split the lists among
# them into separate arguments (the second variable of ENVIRONMENT becoming a
# property name), so a file that ctest reads after the discovered tests sets
# them instead.
function(_torvane_set_discovered_test_properties name env labels)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  file(WRITE ${file}
    "if(${name}_DISCOVERED)\n"
    "  set_tests_properties(\${${name}_DISCOVERED} PROPERTIES ENVIRONMENT [==[${env}]==]\n"
    "    LABELS [==[${labels}]==] TIMEOUT ${TORVANE_TEST_TIMEOUT})\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# Like torvane_add_folders, for folders under a prefix (tests/ mirrors sources).
function(torvane_add_folders_under prefix)
  foreach(dir IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${prefix}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "torvane_add_folders_under: folder '${prefix}/${dir}' has no CMakeLists.txt")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()
