# chipcfg on the second and third models: the empty and demo images' hashes from a new start
# folder, the S2 form of the model 3 demo read by srec_info, and OUT names the form refuses.
include(${CMAKE_CURRENT_LIST_DIR}/chipcfgRun.cmake)

function(expect_hash label want)
  string(SUBSTRING "${output}" 0 1748 image)
  string(SHA256 hash "${image}")
  if(NOT hash STREQUAL want)
    message(FATAL_ERROR "${label} image hash ${hash}")
  endif()
endfunction()

# A start folder with an empty quordata/: the missing font and cell table are reported (exit 1),
# the image is the same.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/s/quordata)
foreach(start ${OUT}/s ${START})
  if(start STREQUAL "${START}")
    set(status 0)
  else()
    set(status 1)
  endif()
  run(${status} --chip QXCA384 --start ${start} --empty --image)
  expect_hash("QXCA384 empty" "91f5241a0ccf5010e0cdbc3669ece1def7f416040a8d8eb88d505ad9c6e72b3f")
  run(${status} --chip QXCA459 --start ${start} --empty --image)
  expect_hash("QXCA459 empty" "6923fb821956c8d01470fdbf6f7bb70057eff0f92344f74f625ae1221468293b")
endforeach()
run(0 --chip QXCA384 --start ${START} ${CIRCUITS}/demo-qxca384.ckt --image)
expect_hash("QXCA384 demo" "c0c94735f7daabc199f65fce9f4813010e498cab59d2d399b08f39ba51e11cb6")
run(0 --chip QXCA459 --start ${START} ${CIRCUITS}/demo-qxca459.ckt --image)
expect_hash("QXCA459 demo" "e286ebe74400813c6206c2f336d393018b3226af7b4b93987d1456706ec58bf9")

run(0 --chip QXCA459 --start ${START} ${CIRCUITS}/demo-qxca459.ckt --form 9 ${OUT}/d.ms2)
execute_process(COMMAND ${SREC_INFO} ${OUT}/d.ms2 OUTPUT_VARIABLE info ERROR_QUIET
                RESULT_VARIABLE code)
if(NOT code EQUAL 0 OR NOT info MATCHES "0000 - 0369")
  message(FATAL_ERROR "srec_info on the S2 file: ${code}\n${info}")
endif()
run(2 --chip QXCA459 --start ${START} --empty --form 9 ${OUT}/d.ms1)
run(2 --chip QXCA384 --start ${START} --empty --form 7 ${OUT}/d.ms1 --address 0)
run(2 --chip QXCA999 --start ${START} --empty --image)
