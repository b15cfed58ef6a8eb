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
    set_property(GLOBAL APPEND PROPERTY velmora_modules ${name})
    set_property(GLOBAL PROPERTY velmora_dir_${name} ${dir})
  else()
    return()
  endif()
  file(GLOB_RECURSE tsrcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(tsrcs AND VELMORA_BUILD_TESTS)
    add_executable(test_${name} ${tsrcs})
    target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(test_${name} PRIVATE ${name} ${M_TEST_DEPS} GTest::gtest GTest::gtest_main)
    gtest_discover_tests(test_${name} PROPERTIES TIMEOUT 120 DISCOVERY_TIMEOUT 30)
    # The discovered tests get their environment from a script read after the list:
    # the discovery's own PROPERTIES cannot carry a list of variables.
    set(env_script ${CMAKE_BINARY_DIR}/test_${name}_env.cmake)
    # The game's tests may run the built binary on the source tree; the engine's need
    # nothing of the game.
    # The game's art cache in the build folder, not in the user's: the tests that run the
    # binary share one painting (cached art is the painted art, art_cache_test holds it).
    set(env "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-cache")
    if(dir MATCHES "^game(/|$)")
      string(APPEND env ";VELMORA_BIN=${CMAKE_BINARY_DIR}/app/velmora;VELMORA_SOURCE=${CMAKE_SOURCE_DIR}")
    endif()
    file(WRITE ${env_script}
      "if(test_${name}_TESTS)\n"
      "  set_tests_properties(\${test_${name}_TESTS} PROPERTIES ENVIRONMENT\n"
      "    \"${env}\")\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_script})
  endif()
endfunction()

# The folders a module may include from: its own and those of every module it links,
# directly or through an interface library (engine, game_all).
function(velmora_reachable_dirs target out)
  set(seen ${${out}})
  get_property(dir GLOBAL PROPERTY velmora_dir_${target})
  if(dir)
    list(APPEND seen ${dir})
  endif()
  if(TARGET ${target})
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    if(links)
      foreach(l ${links})
        get_property(ldir GLOBAL PROPERTY velmora_dir_${l})
        if(ldir AND ldir IN_LIST seen)
          continue()
        endif()
        velmora_reachable_dirs(${l} seen)
      endforeach()
    endif()
  endif()
  list(REMOVE_DUPLICATES seen)
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Writes the modules' folders and what each may include to the build folder, checks
# them now, and registers the same check as a test, so an #include added to a file
# later, which does not make CMake run again, still fails the suite.
function(velmora_check_layers)
  get_property(modules GLOBAL PROPERTY velmora_modules)
  set(table "set(LAYER_SOURCE ${CMAKE_SOURCE_DIR})\nset(LAYER_MODULES ${modules})\n")
  foreach(m ${modules})
    get_property(dir GLOBAL PROPERTY velmora_dir_${m})
    set(reach "")
    velmora_reachable_dirs(${m} reach)
    string(APPEND table "set(LAYER_DIR_${m} ${dir})\nset(LAYER_REACH_${m} ${reach})\n")
  endforeach()
  set(file ${CMAKE_BINARY_DIR}/layers.cmake)
  file(WRITE ${file} "${table}")
  set(LAYER_TABLE ${file})
  include(${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake)
  add_test(NAME LayersIncludeOnlyWhatTheyLink
           COMMAND ${CMAKE_COMMAND} -DLAYER_TABLE=${file} -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake)
endfunction()
