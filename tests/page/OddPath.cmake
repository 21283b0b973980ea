# Plays a scenario with the runner copied into a folder whose name needs every kind of quoting, so
# the autostart entry written for the running program must quote its path to stay one argument.
set(odd_dir "${WORK_DIR}/my apps/\"quoted\" $dollar `tick` 100%")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${odd_dir}")
file(COPY "${RUNNER}" DESTINATION "${odd_dir}")
get_filename_component(runner_name "${RUNNER}" NAME)
string(REGEX REPLACE "\\.scenario$" ".expected" expected_file "${SCENARIO}")
execute_process(COMMAND "${odd_dir}/${runner_name}" "${SCENARIO}" OUTPUT_VARIABLE actual RESULT_VARIABLE rc)
file(READ "${expected_file}" expected)
file(REMOVE_RECURSE "${WORK_DIR}")
if(NOT rc EQUAL 0 OR NOT actual STREQUAL expected)
  message(FATAL_ERROR "played from \"${odd_dir}\" (exit ${rc}), the output differs from ${expected_file}:\n${actual}")
endif()
