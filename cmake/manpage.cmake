# Writes one program's man page from its --help with help2man, compressed as gzip-file.cmake does:
# cmake -DPROGRAM=... -DSECTION=... -DNAME=... -DVERSION=... -DOUTPUT=FILE.gz -P manpage.cmake
get_filename_component(program_name ${PROGRAM} NAME)
string(REGEX REPLACE "\\.gz$" "" page ${OUTPUT})
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
execute_process(
  COMMAND help2man --no-info --section=${SECTION} --name=${NAME}
          --version-string=${VERSION} --output=${page} ${PROGRAM}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "help2man failed on ${program_name}")
endif()
set(INPUT ${page})
include(${CMAKE_CURRENT_LIST_DIR}/gzip-file.cmake)
