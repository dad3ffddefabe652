# Code that takes all it needs as arguments: configuring fails when a file
# of `folder` names a program-wide global (a `g_` name), outside comments.
# The files named after EXCEPT (without extension) may read globals.
#
#   vemba_check_no_globals(<folder> [EXCEPT <file stem>...])
function(vemba_check_no_globals folder)
  cmake_parse_arguments(ARG "" "" "EXCEPT" ${ARGN})
  # A configure looks again when files come or go; a script (the check's
  # own test) cannot ask for that.
  set(depends CONFIGURE_DEPENDS)
  if(CMAKE_SCRIPT_MODE_FILE)
    set(depends "")
  endif()
  file(GLOB files ${depends} ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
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

# The folders that read no program-wide state.  The shared formats, the
# packers' format code and composing take what they need as arguments: the
# packing commands take it and hand it down, and composing gets its context
# from its callers.  The reply store keeps its open file as the program's
# own.
function(vemba_check_program_globals)
  vemba_check_no_globals(common)
  vemba_check_no_globals(reader/packing EXCEPT fido_packet qwk_reply packing_end packing_context)
  vemba_check_no_globals(reader/composing EXCEPT composing_context reply_file)
endfunction()
