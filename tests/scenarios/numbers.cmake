# Plays one line at a time and checks how its numbers parse: integers as integers, and no
# non-finite number where a line needs one. Each case: the line, then "ok" or what stderr says.
# SPDX-License-Identifier: MIT
set(cases
  "leftdown 9223372036854775807|ok"
  "leftdown 1e19|\"1e19\" is not a click count"
  "leftdown 99999999999999999999|\"99999999999999999999\" is not a click count"
  "keydown 55.0|\"55.0\" is not a key code"
  "keydown 1e1|\"1e1\" is not a key code"
  "flags 59 18446744073709551616|\"18446744073709551616\" is not a flags value"
  "move 1e-320 0|ok"
  "move -1e308 1e308|ok"
  "move 1e400 0|\"1e400\" is not a finite number"
  "drag inf 0|\"inf\" is not a finite number"
  "screen 0 0 nan 900|\"nan\" is not a finite number"
  "screen 0 0 inf 900|\"inf\" is not a finite number"
  "screen 0 0 -inf 900|\"-inf\" is not a finite number"
  "screen 0 0 1440 900 0|a screen needs a positive scale"
  "window w 1 0 0 nan 10|\"nan\" is not a finite number"
  "window w 9223372036854775807 0 0 10 10|\"9223372036854775807\" is not a process id"
)
set(failures "")
foreach(entry IN LISTS cases)
  string(FIND "${entry}" "|" bar REVERSE)
  string(SUBSTRING "${entry}" 0 ${bar} line)
  math(EXPR after "${bar} + 1")
  string(SUBSTRING "${entry}" ${after} -1 expected)
  file(WRITE "${WORK_DIR}/line.scenario" "${line}\n")
  execute_process(COMMAND ${RUNNER} "${WORK_DIR}/line.scenario" OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(expected STREQUAL "ok")
    if(NOT rc EQUAL 0)
      string(APPEND failures "\n  \"${line}\" was refused (exit ${rc}): ${err}")
    endif()
  else()
    string(FIND "${err}" "${expected}" found)
    if(NOT rc EQUAL 2 OR found EQUAL -1)
      string(APPEND failures "\n  \"${line}\": exit ${rc}, said \"${err}\", expected \"${expected}\"")
    endif()
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "numbers parse wrongly:${failures}")
endif()
