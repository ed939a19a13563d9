# simrun from the shell. DEMO: the demo design's sine through G01, in batches and per evaluation,
# with the same rows. LOOP: a design whose module never returns ends the run in time, with the
# interpreter's message and exit code 1. GEN: generator values the dialog refuses are refused.
# -DSIMRUN= -DSTART= -DDESIGN= -DOUT= -DMODE=DEMO|LOOP|GEN [-DSIM_MODULES=]

function(run_simrun out err code)
  execute_process(COMMAND ${SIMRUN} ${ARGN} WORKING_DIRECTORY ${START}
    OUTPUT_VARIABLE o ERROR_VARIABLE e RESULT_VARIABLE r)
  set(${out} "${o}" PARENT_SCOPE)
  set(${err} "${e}" PARENT_SCOPE)
  set(${code} "${r}" PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "DEMO")
  set(args ${DESIGN} 0.002 --gen LC:1=sine,1,1 --probe 1=LC:1 --probe 2=2:1)
  run_simrun(batched err code ${args})
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "simrun exited ${code}: ${err}")
  endif()
  string(REGEX MATCHALL "\n" lines "${batched}")
  list(LENGTH lines count)
  if(NOT count EQUAL 4001)
    message(FATAL_ERROR "expected a header and 4000 rows, got ${count} lines")
  endif()
  # G01 takes its input in phase 1 (odd steps) and holds its output in phase 2 (even steps), so
  # the sine's peak at 0.25 ms finds it holding the sample of 0.2495 ms.
  foreach(row "t_ms CH1 CH2\n0.000000 "
              "\n0.249500 0.999995 -1.999990\n0.250000 1.000000 -1.999990\n"
              "\n0.749500 -0.999995 1.999990\n0.750000 -1.000000 1.999990\n")
    string(FIND "${batched}" "${row}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "missing row ${row}")
    endif()
  endforeach()
  run_simrun(single err code --per-evaluation ${args})
  if(NOT code EQUAL 0 OR NOT single STREQUAL batched)
    message(FATAL_ERROR "per evaluation: exit ${code}, rows differ")
  endif()
elseif(MODE STREQUAL "LOOP")
  # A start directory of its own, with the test modules as a library beside it.
  file(REMOVE_RECURSE ${OUT})
  file(COPY ${START}/ DESTINATION ${OUT}/Quor)
  file(COPY ${SIM_MODULES} DESTINATION ${OUT}/libraries)
  file(READ ${DESIGN} text)
  string(REPLACE "Corvane A\n(G01) Inverting Gain" "Sim Modules\n(SIMLOOP) SIMLOOP Test" text
         "${text}")
  file(WRITE ${OUT}/loop.ckt "${text}")
  set(START ${OUT}/Quor)
  string(TIMESTAMP before "%s")
  run_simrun(rows err code --start ${OUT}/Quor ${OUT}/loop.ckt 0.001 --gen LC:1=sine,1,1
             --probe 1=2:1)
  string(TIMESTAMP after "%s")
  math(EXPR took "${after} - ${before}")
  string(FIND "${err}" "Operation Aborted" at)
  if(NOT code EQUAL 1 OR at EQUAL -1 OR took GREATER 3)
    message(FATAL_ERROR "exit ${code} after ${took} s: ${err}")
  endif()
elseif(MODE STREQUAL "GEN")
  # A generator value that the dialog refuses is refused here, with the dialog's text; every
  # finite phase is taken.
  foreach(case "sine,1,1,0,inf=Please enter a finite number for the Phase."
               "saw,1,1,0,-inf=Please enter a finite number for the Phase."
               "square,1,1,50,0,nan=Please enter a finite number for the Phase."
               "tri,1,1,0,1e999=Please enter a finite number for the Phase."
               "sine,1e999,1=Please enter a number between -2.5 and 2.5."
               "sine,1,nan=Please enter a number between 0.001 and 100000.")
    string(FIND "${case}" "=" eq)
    string(SUBSTRING "${case}" 0 ${eq} spec)
    math(EXPR from "${eq} + 1")
    string(SUBSTRING "${case}" ${from} -1 refusal)
    run_simrun(rows err code ${DESIGN} 0.00001 --gen LC:1=${spec} --probe 1=LC:1)
    string(FIND "${err}" "simrun: ${refusal}\n" at)
    if(NOT code EQUAL 2 OR at EQUAL -1 OR NOT rows STREQUAL "")
      message(FATAL_ERROR "${spec}: exit ${code}, ${err}")
    endif()
  endforeach()
  run_simrun(rows err code ${DESIGN} 0.00001 --gen LC:1=sine,1,1,0,-720.5 --probe 1=LC:1)
  if(NOT code EQUAL 0 OR NOT rows MATCHES "^t_ms CH1\n0.000000 -0.008727\n")
    message(FATAL_ERROR "phase -720.5: exit ${code}, ${rows}${err}")
  endif()
else()
  message(FATAL_ERROR "MODE must be DEMO, LOOP or GEN")
endif()
