# Runs chipcfg as a user's check would: the empty image's hash, every form of the demo design,
# a refused address and a wrong command line.
include(${CMAKE_CURRENT_LIST_DIR}/chipcfgRun.cmake)

run(0 --start ${START} --empty --image)
string(SUBSTRING "${output}" 0 1748 image)
string(SHA256 hash "${image}")
if(NOT hash STREQUAL "4080b295e8efba4ae574318c5432cec04156d62c6a84d576dd2a17e6903bf0e0")
  message(FATAL_ERROR "empty image hash ${hash}")
endif()

run(0 --start ${START} ${DEMO} --image)
file(MAKE_DIRECTORY ${OUT})
foreach(code RANGE 5 12)
  run(0 --start ${START} ${DEMO} --form ${code} ${OUT}/demo-${code})
endforeach()
run(0 --start ${START} ${DEMO} --form 9 ${OUT}/demo-9 --address 100)
execute_process(COMMAND ${SREC_INFO} ${OUT}/demo-9 OUTPUT_VARIABLE info ERROR_QUIET
                RESULT_VARIABLE code)
if(NOT code EQUAL 0 OR NOT info MATCHES "Data:   0100 - 0469")
  message(FATAL_ERROR "srec_info on the S2 file: ${code}\n${info}")
endif()
execute_process(COMMAND ${SREC_CAT} ${OUT}/demo-9 -offset -0x100 -o ${OUT}/back.bin -binary
                RESULT_VARIABLE code ERROR_QUIET)
file(SHA256 ${OUT}/back.bin back)
file(SHA256 ${OUT}/demo-11 binary)
if(NOT code EQUAL 0 OR NOT back STREQUAL binary)
  message(FATAL_ERROR "the S2 file does not read back to the binary file")
endif()
run(2 --start ${START} --empty --form 7 ${OUT}/x.ms1 --address FC96)
run(2 --start ${START} --empty --image --form 5 ${OUT}/x.ahf)
run(2 --start ${START} --empty)
run(0 --help)
