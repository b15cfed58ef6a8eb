# velmora_module(NAME DIR DEPS ...)
# One static library per engine subsystem (or the game), from every .cpp under DIR,
# and one GoogleTest executable from every .cpp under tests/DIR, registered with CTest.
# Each subsystem builds and tests on its own, so a half-finished neighbour cannot
# break it.
function(velmora_module name dir)
  cmake_parse_arguments(M "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${M_DEPS})
  else()
    return()
  endif()
  file(GLOB_RECURSE tsrcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(tsrcs)
    add_executable(test_${name} ${tsrcs})
    target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(test_${name} PRIVATE ${name} ${M_TEST_DEPS} GTest::gtest GTest::gtest_main)
    gtest_discover_tests(test_${name} PROPERTIES TIMEOUT 120 DISCOVERY_TIMEOUT 30)
    # The discovered tests get their environment from a script read after the list:
    # the discovery's own PROPERTIES cannot carry a list of variables.
    set(env_script ${CMAKE_BINARY_DIR}/test_${name}_env.cmake)
    file(WRITE ${env_script}
      "if(test_${name}_TESTS)\n"
      "  set_tests_properties(\${test_${name}_TESTS} PROPERTIES ENVIRONMENT\n"
      "    \"SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;VELMORA_BIN=${CMAKE_BINARY_DIR}/app/velmora;VELMORA_SOURCE=${CMAKE_SOURCE_DIR}\")\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_script})
  endif()
endfunction()
