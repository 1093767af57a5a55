# cmake -DPROGRAM=<pelmit> -DTEMPLATE=<pelmit.6.in> -DVERSION=<x.y.z> -DOUTPUT=<pelmit.6>
#       -P make_manpage.cmake
# Writes the manual page with its OPTIONS section made from the program's own --help, so the
# page cannot fall behind the options. A line of --help this script does not understand
# stops the build rather than go missing from the page.

# In a sanitized build the leak check at exit belongs to the tests, not to the build.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "make_manpage: '${PROGRAM} --help' failed (${status})")
endif()

# Plain text to roff: backslashes doubled, option names with roff minus signs, and a line
# that would start with a control character protected.
function(to_roff out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REGEX REPLACE "(^|[^a-zA-Z0-9])--([a-z])" "\\1\\\\-\\\\-\\2" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(REPLACE ";" "\\;" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(options "")
set(in_options FALSE)
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Z][A-Za-z ]*):$")
    # A group heading opens the option list.
    set(in_options TRUE)
    string(APPEND options ".SS ${CMAKE_MATCH_1}\n")
  elseif(NOT in_options OR line STREQUAL "")
    # The usage and keys paragraph before the first group; the page has its own.
  elseif(line MATCHES "^  (--[a-z-]+)( [^ ]+)?  +([^ ].*)$")
    set(name "${CMAKE_MATCH_1}")
    set(value "${CMAKE_MATCH_2}")
    string(REPLACE "-" "\\-" name "${name}")
    to_roff(description "${CMAKE_MATCH_3}")
    string(STRIP "${value}" value)
    if(NOT value STREQUAL "")
      string(APPEND options ".TP\n.BI \"${name} \" ${value}\n${description}\n")
    else()
      string(APPEND options ".TP\n.B ${name}\n${description}\n")
    endif()
    math(EXPR count "${count} + 1")
  elseif(line MATCHES "^      +([^ ].*)$")
    # A continuation of the option above.
    to_roff(description "${CMAKE_MATCH_1}")
    string(APPEND options "${description}\n")
  else()
    message(FATAL_ERROR "make_manpage: cannot place this line of --help on the page:\n${line}")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "make_manpage: '${PROGRAM} --help' lists no options")
endif()

file(READ "${TEMPLATE}" page)
string(REPLACE "@PELMIT_VERSION@" "${VERSION}" page "${page}")
string(REGEX REPLACE "\n$" "" options "${options}")
string(REPLACE "@PELMIT_OPTIONS@" "${options}" page "${page}")
string(REGEX REPLACE "\n+$" "\n" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
