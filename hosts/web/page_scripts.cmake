# Joins the page's scripts (SCRIPTS, a list) into OUTPUT with their
# comments and spaces taken out by Emscripten's own JavaScript optimiser
# (OPTIMIZER, run with NODE): the page is downloaded, the sources stay
# readable in the tree.
set(joined "${OUTPUT}.joined")
file(WRITE ${joined} "")
foreach(script IN LISTS SCRIPTS)
  file(READ ${script} text)
  file(APPEND ${joined} "${text}")
endforeach()
execute_process(
  COMMAND ${NODE} ${OPTIMIZER} ${joined} minifyWhitespace
  OUTPUT_FILE ${OUTPUT}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the page's scripts could not be joined: ${status}")
endif()
