# The release build's programs and libraries carry the distribution's hardening: position-
# independent executables, full RELRO (a RELRO segment and immediate binding), the stack protector
# and the checked C library calls.
# -DREADELF= -DFILES=<file;...> -DFORTIFIED=<file;...>

foreach(file ${FILES})
  execute_process(COMMAND ${READELF} -W -h -l -d --dyn-syms ${file}
    OUTPUT_VARIABLE out RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "readelf could not read ${file}")
  endif()
  foreach(mark "Type:[ ]+DYN" "GNU_RELRO" "BIND_NOW|FLAGS_1.*NOW" "__stack_chk_fail")
    if(NOT out MATCHES "${mark}")
      message(FATAL_ERROR "${file}: no ${mark}")
    endif()
  endforeach()
endforeach()
foreach(file ${FORTIFIED})
  execute_process(COMMAND ${READELF} -W --dyn-syms ${file} OUTPUT_VARIABLE out)
  if(NOT out MATCHES "__[a-z]+_chk")
    message(FATAL_ERROR "${file}: no checked C library call")
  endif()
endforeach()
