# Compresses a file as Debian's packages want it: gzip -9n (no name, no time stamp), so the same
# input gives the same bytes. cmake -DINPUT=FILE -DOUTPUT=FILE.gz -P gzip-file.cmake
execute_process(COMMAND gzip -9n -c ${INPUT} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "gzip failed on ${INPUT}")
endif()
