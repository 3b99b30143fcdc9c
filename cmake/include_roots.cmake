# Include roots that state the layers. Every include names its folder
# ("pc/dos.h"), so one include path at the top of the tree would let any file
# reach every other. Instead each folder's headers are linked into a root of
# their own in the build tree, and a target sees a folder only through the
# root its own declaration or a library it links gives it: an include that
# runs up a layer finds no such file.

set(VELDRIN_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include-roots)

# A library's root is for its users too; an executable's is its own.
function(veldrin_expose_root target root)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  elseif(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# Gives TARGET (and, for a library, whoever links it) the headers that lie
# directly in FOLDER, as "FOLDER/name.h". Headers in FOLDER's subfolders
# are not included: a subfolder is a layer of its own (hosts/sdl under
# hosts/). The links follow the sources, so an edited header needs no new
# configure; a new or removed one is noticed by the next build.
function(veldrin_layer_headers target folder)
  string(REPLACE "/" "_" root_name ${folder})
  set(root ${VELDRIN_INCLUDE_ROOTS}/${root_name})
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  file(REMOVE_RECURSE ${root}/${folder})
  file(MAKE_DIRECTORY ${root}/${folder})
  foreach(header IN LISTS headers)
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC)
  endforeach()
  veldrin_expose_root(${target} ${root})
endfunction()

# Gives TARGET the whole of FOLDER, subfolders too, as "FOLDER/...": for the
# tests and the benchmarks, which sit above every layer and share helpers
# across their folders.
function(veldrin_tree_headers target folder)
  string(REPLACE "/" "_" root_name ${folder})
  set(root ${VELDRIN_INCLUDE_ROOTS}/${root_name})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  veldrin_expose_root(${target} ${root})
endfunction()
