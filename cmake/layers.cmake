# The layers of the code, lowest first: a file may include headers of its
# own layer and of the layers below, never of one above.  Configuring fails
# on an upward include, so the libraries' link order always holds and no
# include cycle can form between folders.
#
#   vemba_check_layers(<layer folder>... ALSO <folder> <allowed folder>...)

# The layer a project header belongs to: its folder, e.g. "reader/reading".
function(_vemba_header_layer header out)
  get_filename_component(folder ${header} DIRECTORY)
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

# Fails when a .cpp or .h of `folder` includes a project header outside
# `allowed` (the folder itself is always allowed).  A main.cpp is a program,
# above every layer.
function(vemba_check_folder folder)
  set(allowed ${folder} ${ARGN})
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  list(FILTER files EXCLUDE REGEX "/main\\.cpp$")
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^#include \"(common|platform|reader|converter)/")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      _vemba_header_layer(${header} layer)
      list(FIND allowed ${layer} found)
      if(found EQUAL -1)
        file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${file})
        message(FATAL_ERROR "${name} includes ${header}: ${folder} may use only ${allowed}")
      endif()
    endforeach()
  endforeach()
endfunction()

# Each folder of `layers` may use the folders before it, and `base`.
function(vemba_check_layers)
  cmake_parse_arguments(ARG "" "" "LAYERS;BASE" ${ARGN})
  set(below ${ARG_BASE})
  foreach(folder ${ARG_LAYERS})
    vemba_check_folder(${folder} ${below})
    list(APPEND below ${folder})
  endforeach()
endfunction()
