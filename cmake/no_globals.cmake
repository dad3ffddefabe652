# Code that takes all it needs as arguments: configuring fails when a file
# of `folder` names a program-wide global (a `g_` name), outside comments.
# The files named after EXCEPT (without extension) may read globals.
#
#   vemba_check_no_globals(<folder> [EXCEPT <file stem>...])
function(vemba_check_no_globals folder)
  cmake_parse_arguments(ARG "" "" "EXCEPT" ${ARGN})
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  foreach(file ${files})
    get_filename_component(stem ${file} NAME_WE)
    list(FIND ARG_EXCEPT ${stem} excepted)
    if(NOT excepted EQUAL -1)
      continue()
    endif()
    file(STRINGS ${file} lines REGEX "(^|[^A-Za-z0-9_])g_[A-Za-z0-9_]")
    foreach(line ${lines})
      string(REGEX REPLACE "//.*$" "" code "${line}")
      if(code MATCHES "(^|[^A-Za-z0-9_])(g_[A-Za-z0-9_]+)")
        file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${file})
        message(FATAL_ERROR "${name} reads ${CMAKE_MATCH_2}: it must get what it needs as arguments")
      endif()
    endforeach()
  endforeach()
endfunction()
