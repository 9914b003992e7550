# Runs a game benchmark in a folder without the game's files: it must stop at once, with status 1 and one line
# on standard error naming the manifest, and play nothing.
#   cmake -DBENCH=<program> -P OutsideBuildFolder.cmake      (run from a folder without a manifest)
execute_process(COMMAND "${BENCH}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
string(REGEX MATCHALL "\n" lines "${err}")
list(LENGTH lines count)
if(NOT status STREQUAL "1" OR NOT count EQUAL 1 OR NOT err MATCHES "manifest: no such file")
  message(FATAL_ERROR "${BENCH}: status ${status}, ${count} lines on standard error:\n${err}\n${out}")
endif()
