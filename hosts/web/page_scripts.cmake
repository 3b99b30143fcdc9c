# Joins the page's scripts (SCRIPTS, a list) into OUTPUT, in order, within
# one function run at once, so that what they declare is theirs alone
# rather than the global scope's (which the replay module's script joins
# later). The joined file goes after the module's factory in index.js,
# which is then minified as a whole (minify.js): the page is downloaded,
# the sources stay readable in the tree.
set(joined "(() => {\n")
foreach(script IN LISTS SCRIPTS)
  file(READ ${script} text)
  string(APPEND joined "${text}")
endforeach()
string(APPEND joined "})();\n")
file(WRITE ${OUTPUT} "${joined}")
