# Writes the page's service worker (TEMPLATE) into FOLDER with a digest of
# the files it keeps (FILES, in FOLDER) as its cache's version.
set(digests "")
foreach(name IN LISTS FILES)
  file(SHA256 ${FOLDER}/${name} digest)
  string(APPEND digests ${digest})
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 VERSION)
configure_file(${TEMPLATE} ${FOLDER}/service-worker.js @ONLY)
