# cmake -DBUILD_DIR=... -DEXAMPLES_DIR=... -DCONSUMER_DIR=... -DWORK_DIR=... -DBUILD_TYPE=...
#       -DCXX_COMPILER=... [-DCXX_LAUNCHER=...] [-DCXX_FLAGS=...] -DIN_TREE_EXAMPLE=...
#       -P build_against_install.cmake

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${out}\n${err}")
  endif()
  set(stderr "${err}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
run("Installing the libraries"
    ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}" --component development)

# Nothing of the build tree may leak into the package: the source and build folders are not
# on any path the example's build is given, so a header the package leaves out is not found.
function(build_against_package what source binary)
  run("Configuring ${what} against ${prefix}"
      ${CMAKE_COMMAND} -S "${source}" -B "${binary}"
      "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}"
      "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_CXX_COMPILER_LAUNCHER=${CXX_LAUNCHER}"
      "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${CXX_FLAGS}")
  run("Building ${what}" ${CMAKE_COMMAND} --build "${binary}" -j2)
endfunction()
build_against_package("the example" "${EXAMPLES_DIR}" "${WORK_DIR}/build")
build_against_package("a program of one's own" "${CONSUMER_DIR}" "${WORK_DIR}/consumer")
run("A scene object of one's own drawn through the package" "${WORK_DIR}/consumer/own_object")

run("The example built against the package"
    "${WORK_DIR}/build/burning_word" --capture "${WORK_DIR}/installed.png")
if(NOT stderr STREQUAL "")
  message(FATAL_ERROR "The example built against the package complained:\n${stderr}")
endif()
run("The example built in the tree" "${IN_TREE_EXAMPLE}" --capture "${WORK_DIR}/in_tree.png")
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK_DIR}/installed.png"
                        "${WORK_DIR}/in_tree.png" RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "The example built against the package draws another frame than the "
                      "one built in the tree: ${WORK_DIR}/installed.png, ${WORK_DIR}/in_tree.png")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
