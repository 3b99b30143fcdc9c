# Joins the page's scripts (SCRIPTS, a list) into OUTPUT, in order. The
# joined file goes after the module's factory in index.js, which is then
# minified as a whole (minify.js): the page is downloaded, the sources stay
# readable in the tree.
set(joined "")
foreach(script IN LISTS SCRIPTS)
  file(READ ${script} text)
  string(APPEND joined "${text}")
endforeach()
file(WRITE ${OUTPUT} "${joined}")
