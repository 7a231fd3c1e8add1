# torvane_generate_tables(<target> <definition file>)
# Generates the typed units of the tables a *.tabledef file describes
# (<Table>Client_Intf, <Table>Server_Intf and ContentTableSchemas, .h and .cpp)
# into ${CMAKE_BINARY_DIR}/generated/<target>/<folder of the definition>/ at
# build time and adds them to <target>. The headers are included as
# "<folder>/<Unit>.h", e.g. "content/tables/Documents2Client_Intf.h". Which
# files there are is asked of the generator when CMake configures; a change
# of the definition configures again.
include_guard(GLOBAL)

function(torvane_generate_tables target definition)
  get_filename_component(def "${definition}" ABSOLUTE)
  get_filename_component(dir "${def}" DIRECTORY)
  file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${dir}")
  set(generator ${CMAKE_SOURCE_DIR}/tools/tablegen.py)
  set(outdir ${CMAKE_BINARY_DIR}/generated/${target}/${rel})
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${generator} --list-outputs "${def}"
    OUTPUT_VARIABLE names
    ERROR_VARIABLE problem
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${problem}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${def}" "${generator}")
  string(STRIP "${names}" names)
  string(REPLACE "\n" ";" names "${names}")
  list(TRANSFORM names PREPEND "${outdir}/" OUTPUT_VARIABLE outputs)
  file(RELATIVE_PATH def_rel "${CMAKE_SOURCE_DIR}" "${def}")
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${Python3_EXECUTABLE} ${generator} --include-prefix "${rel}" --out-dir "${outdir}" "${def}"
    DEPENDS ${def} ${generator} ${CMAKE_SOURCE_DIR}/tools/cppgen.py
    COMMENT "Generating the typed table units from ${def_rel}"
    VERBATIM)
  target_sources(${target} PRIVATE ${outputs})
  target_include_directories(${target} PUBLIC ${CMAKE_BINARY_DIR}/generated/${target})
endfunction()
