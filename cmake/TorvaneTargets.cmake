# Helpers that keep the per-folder CMakeLists short.

# Adds each listed folder that has a CMakeLists.txt (later issues fill them in).
function(torvane_add_folders)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# torvane_add_test(<name> SOURCES ... LIBS ... [QT] [PREFIX <text>] [LABELS ...])
# One GoogleTest executable. Tests run with TORVANE_HOME pointed at a fresh
# temporary folder by the shared test main. QT tests run offscreen and are
# discovered when the tests run, never at build time. PREFIX goes before
# every discovered test name (so `ctest -R <prefix>` selects a suite family).
function(torvane_add_test name)
  cmake_parse_arguments(T "QT" "PREFIX" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} torvane_test_support GTest::gtest GTest::gmock)
  if(T_QT)
    target_link_libraries(${name} PRIVATE torvane_test_main_qt)
  else()
    target_link_libraries(${name} PRIVATE torvane_test_main)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(env "TORVANE_STAGE_DIR=${TORVANE_STAGE_DIR};TORVANE_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(T_QT)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
      TEST_PREFIX "${T_PREFIX}"
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "${env}" LABELS "qt;${T_LABELS}" TIMEOUT 120)
  else()
    gtest_discover_tests(${name} TEST_PREFIX "${T_PREFIX}" DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "${env}" LABELS "${T_LABELS}" TIMEOUT 120)
  endif()
endfunction()

# Like torvane_add_folders, for folders under a prefix (tests/ mirrors sources).
function(torvane_add_folders_under prefix)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_SOURCE_DIR}/${prefix}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
