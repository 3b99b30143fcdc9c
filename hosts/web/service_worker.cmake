# Writes the page's service worker (TEMPLATE) into FOLDER, keeping the
# files it is given (FILES, in FOLDER), with a digest of them as its
# cache's version.
set(digests "")
set(names "")
foreach(name IN LISTS FILES)
  file(SHA256 ${FOLDER}/${name} digest)
  string(APPEND digests ${digest})
  string(APPEND names "'${name}', ")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 VERSION)
set(KEPT "${names}")
configure_file(${TEMPLATE} ${FOLDER}/service-worker.js @ONLY)
