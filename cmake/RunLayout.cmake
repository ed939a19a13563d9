# The run layout: build/run mirrors data/ (Quor/ is the designer's start directory) plus the files
# the build generates.
#
#   layout_generate(<name> OUTPUT <path below build/run> COMMAND ... [DEPENDS ...])
#
# writes a generated file straight into the run layout (never into data/) as part of `all`.

set(RUN_LAYOUT_DIR ${CMAKE_BINARY_DIR}/run)
set(START_DIR ${RUN_LAYOUT_DIR}/Quor)

function(layout_generate name)
  cmake_parse_arguments(G "" "OUTPUT" "COMMAND;DEPENDS" ${ARGN})
  set(out ${RUN_LAYOUT_DIR}/${G_OUTPUT})
  get_filename_component(dir ${out} DIRECTORY)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${G_COMMAND}
    DEPENDS ${G_DEPENDS}
    COMMENT "Generating ${G_OUTPUT}"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${out})
  add_dependencies(run_layout ${name})
endfunction()
