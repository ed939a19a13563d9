# chipcfg run with the exit status it must give; its standard output in `output`.
function(run expected)
  execute_process(COMMAND ${CHIPCFG} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT code EQUAL expected)
    message(FATAL_ERROR "chipcfg ${ARGN}: exit ${code}, expected ${expected}\n${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()
