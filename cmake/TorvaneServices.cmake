# torvane_generate_service(<target> <definition file>)
# Generates <Library>_Intf.h/.cpp from a service definition file into
# ${CMAKE_BINARY_DIR}/generated/<target>/<folder of the definition>/ at build time and
# adds them to <target>. Definitions named by `import` lines are looked up
# beside the file and in the folders given by IMPORT_DIRS; each one becomes a
# dependency, so the unit regenerates when any of them changes. The generated
# header is included as "<folder>/<Library>_Intf.h", e.g.
# "remote/common/hvCommon_Intf.h".
include_guard(GLOBAL)

function(torvane_generate_service target definition)
  set(generator ${CMAKE_SOURCE_DIR}/tools/servicegen.py)
  cmake_parse_arguments(G "" "" "IMPORT_DIRS;DEPENDS" ${ARGN})
  get_filename_component(def "${definition}" ABSOLUTE)
  get_filename_component(name "${def}" NAME_WE)
  get_filename_component(dir "${def}" DIRECTORY)
  file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${dir}")
  set(outdir ${CMAKE_BINARY_DIR}/generated/${target}/${rel})
  set(header ${outdir}/${name}_Intf.h)
  set(source ${outdir}/${name}_Intf.cpp)
  set(import_args)
  foreach(d IN LISTS G_IMPORT_DIRS)
    get_filename_component(d "${d}" ABSOLUTE)
    list(APPEND import_args --import-dir "${d}")
  endforeach()
  # Every definition in the import folders may be imported: depend on all.
  set(deps ${def} ${generator} ${CMAKE_SOURCE_DIR}/tools/servicegen_proxy.py ${G_DEPENDS})
  foreach(d IN LISTS G_IMPORT_DIRS)
    file(GLOB more CONFIGURE_DEPENDS "${d}/*.svcdef")
    list(APPEND deps ${more})
  endforeach()
  add_custom_command(
    OUTPUT ${header} ${source}
    COMMAND ${Python3_EXECUTABLE} ${generator}
            --include-prefix "${rel}" --out-dir "${outdir}" ${import_args} "${def}"
    DEPENDS ${deps}
    COMMENT "Generating ${name}_Intf from ${rel}/${name}.svcdef"
    VERBATIM)
  target_sources(${target} PRIVATE ${header} ${source})
  target_include_directories(${target} PUBLIC ${CMAKE_BINARY_DIR}/generated/${target})
endfunction()
