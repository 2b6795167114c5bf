# Builds a database of ours from a folder of Jet SQL scripts, through tavrix-sql:
#   *.sql in the folder (in name order) run as statements;
#   queries/NAME.sql each stored as the QueryDef NAME.
# The database is built under a temporary name and renamed at the end, so a failed
# build never leaves a half-made file behind.
#
# cmake -DTAVRIX_SQL=<tavrix-sql> -DSOURCE_DIR=<folder> -DOUTPUT=<file> -P build-database.cmake

foreach(var TAVRIX_SQL SOURCE_DIR OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "build-database.cmake needs -D${var}=...")
  endif()
endforeach()

set(partial "${OUTPUT}.partial")
file(REMOVE "${partial}")

function(run_tool)
  execute_process(COMMAND "${TAVRIX_SQL}" ${ARGN} RESULT_VARIABLE status ERROR_VARIABLE err
                  OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    file(REMOVE "${partial}")
    message(FATAL_ERROR "tavrix-sql ${ARGV0} ${ARGV1} ${ARGV2} failed: ${err}")
  endif()
endfunction()

run_tool(create "${partial}")

file(GLOB scripts LIST_DIRECTORIES false "${SOURCE_DIR}/*.sql")
list(SORT scripts)
foreach(script IN LISTS scripts)
  execute_process(COMMAND "${TAVRIX_SQL}" "${partial}" INPUT_FILE "${script}"
                  RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    file(REMOVE "${partial}")
    message(FATAL_ERROR "${script} failed: ${err}")
  endif()
endforeach()

file(GLOB queries LIST_DIRECTORIES false "${SOURCE_DIR}/queries/*.sql")
list(SORT queries)
foreach(query IN LISTS queries)
  get_filename_component(name "${query}" NAME_WE)
  file(READ "${query}" text)
  string(STRIP "${text}" text)
  # Called directly, not through run_tool: a function's ARGN would split the SQL at its ';'.
  execute_process(COMMAND "${TAVRIX_SQL}" "${partial}" --save "${name}" "${text}"
                  RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    file(REMOVE "${partial}")
    message(FATAL_ERROR "${query} failed: ${err}")
  endif()
endforeach()

file(RENAME "${partial}" "${OUTPUT}")
