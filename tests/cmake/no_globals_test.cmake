# The no-globals check of cmake/no_globals.cmake on a copy of the tree's
# checked folders: the copy passes as it is, a composing file that names a
# program-wide global fails with a message naming the file and the global,
# and the name in a comment passes.
#
#   cmake -DSOURCE=<source root> -DWORK=<scratch folder> -P no_globals_test.cmake

file(REMOVE_RECURSE ${WORK})
file(COPY ${SOURCE}/common ${SOURCE}/reader DESTINATION ${WORK}/tree)
file(WRITE ${WORK}/driver.cmake "
set(CMAKE_SOURCE_DIR ${WORK}/tree)
include(${SOURCE}/cmake/no_globals.cmake)
vemba_check_program_globals()
")

# Runs the check on the copy; `expect_failure` says how it must end.
function(run_check label expect_failure)
  execute_process(COMMAND ${CMAKE_COMMAND} -P ${WORK}/driver.cmake
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect_failure AND result EQUAL 0)
    message(FATAL_ERROR "${label}: the check passed")
  endif()
  if(NOT expect_failure AND NOT result EQUAL 0)
    message(FATAL_ERROR "${label}: the check failed: ${err}")
  endif()
  set(check_output "${err}" PARENT_SCOPE)
endfunction()

run_check("the tree as it is" FALSE)

set(victim ${WORK}/tree/reader/composing/forward.cpp)
file(READ ${victim} original)
file(WRITE ${victim} "${original}\n// g_user in a comment is no use of it\n")
run_check("a global named in a comment" FALSE)

file(WRITE ${victim} "${original}\nstatic int Zone() { return g_user.zone; }\n")
run_check("a composing file reading g_user" TRUE)
if(NOT check_output MATCHES "reader/composing/forward.cpp reads g_user")
  message(FATAL_ERROR "the failure does not name the file and the global: ${check_output}")
endif()
message(STATUS "no-globals check: passes on the tree, fails on a composing file reading g_user")
