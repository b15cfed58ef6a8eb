# The installed tree on its own: `cmake --install` into ROOT, the tree moved to another
# folder, and its binary played headless for a few frames from a third folder, with no
# content named on the command line or in the environment. One level file removed from
# the installed copy shows that the installed content is what the binary reads.
#   cmake -DBUILD=<build folder> -DROOT=<scratch folder> -P install_test.cmake
cmake_minimum_required(VERSION 3.25)

function(run_checked)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN}: exit ${rc}\n${out}\n${err}")
  endif()
endfunction()

file(REMOVE_RECURSE ${ROOT})
file(MAKE_DIRECTORY ${ROOT}/elsewhere ${ROOT}/cwd)
run_checked(${CMAKE_COMMAND} --install ${BUILD} --prefix ${ROOT}/first)
file(RENAME ${ROOT}/first ${ROOT}/elsewhere/velmora)
set(tree ${ROOT}/elsewhere/velmora)
foreach(f bin/velmora share/velmora/content/levels/level01.json share/velmora/content/store.json
          share/velmora/content/fonts/DejaVuSans-Bold.ttf)
  if(NOT EXISTS ${tree}/${f})
    message(FATAL_ERROR "the installed tree has no ${f}")
  endif()
endforeach()
if(EXISTS ${tree}/share/velmora/content/solutions)
  message(FATAL_ERROR "the installed tree carries the level checker's solutions")
endif()
file(REMOVE ${tree}/share/velmora/content/levels/level02.json)

unset(ENV{VELMORA_CONTENT})
execute_process(COMMAND ${tree}/bin/velmora --headless --scene 2 --frames 10 --data-dir data --dump-state dump.json
  WORKING_DIRECTORY ${ROOT}/cwd RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed binary exited ${rc} on level 1:\n${err}")
endif()
file(READ ${ROOT}/cwd/dump.json dump)
string(JSON scene GET "${dump}" scene)
string(JSON frame GET "${dump}" frame)
string(JSON errors GET "${dump}" errors)
string(JSON balls GET "${dump}" counters lifeTotal)
if(NOT scene EQUAL 2 OR NOT frame EQUAL 10 OR NOT errors STREQUAL "[]" OR balls LESS 1)
  message(FATAL_ERROR "the installed binary's state after 10 frames of level 1: ${dump}")
endif()

# Level 2 is gone from the installed content, though the source tree has it.
execute_process(COMMAND ${tree}/bin/velmora --headless --scene 3 --frames 1 --data-dir data
  WORKING_DIRECTORY ${ROOT}/cwd RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "level 2 was removed from the installed content, yet --scene 3 exited ${rc}, not 2")
endif()
file(REMOVE_RECURSE ${ROOT})
