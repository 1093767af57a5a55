# cmake -DHEADER=<copyright.in> -DFONTS=<font;font;...> -DOUTPUT=<copyright>
#       -P make_copyright.cmake
# The package's copyright file: the program's own note, then for each font built into the
# program the copyright file of the Debian package it came from.

file(READ "${HEADER}" text)
set(done "")
foreach(font IN LISTS FONTS)
  execute_process(COMMAND dpkg-query -S "${font}" OUTPUT_VARIABLE owner
                  RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0 OR NOT owner MATCHES "^([^:]+): ")
    message(FATAL_ERROR "make_copyright: no Debian package owns ${font}, so its licence "
                        "cannot be named; install the fonts with tools/install-deps.sh")
  endif()
  set(package "${CMAKE_MATCH_1}")
  get_filename_component(name "${font}" NAME)
  string(APPEND text "\n-------- ${name}, from the package ${package}\n")
  list(FIND done "${package}" seen)
  if(seen EQUAL -1)
    file(READ "/usr/share/doc/${package}/copyright" notes)
    string(APPEND text "\n${notes}")
    list(APPEND done "${package}")
  else()
    string(APPEND text "(the copyright notes of ${package} are given above)\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${text}")
