# velmora_code_key(TARGET FUNCTION PATTERN...)
# Compiles into TARGET a function `const char* FUNCTION()` (FUNCTION may be qualified,
# e.g. game::artCodeKey) that returns a hash of every source file matching the patterns
# (relative to the source tree) and of the compiler and flags that build them: the key of
# a cache of what that code makes (engine/platform/cache_file.h). Any edit of one of the
# files, a new file, another compiler or other flags gives another key; the key is made
# again at build time, so editing a file needs no new configure.
function(velmora_code_key target function)
  set(files "")
  foreach(pattern ${ARGN})
    file(GLOB matched CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${pattern})
    list(APPEND files ${matched})
  endforeach()
  list(SORT files)
  string(MAKE_C_IDENTIFIER "${function}" id)
  set(dir ${CMAKE_BINARY_DIR}/generated)
  set(list_file ${dir}/${id}.files)
  set(out ${dir}/${id}.cpp)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" type)
  get_directory_property(options COMPILE_OPTIONS)
  set(build "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} | ${CMAKE_BUILD_TYPE} | ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${type}} | ${options} | ${CMAKE_SYSTEM_PROCESSOR}")
  file(CONFIGURE OUTPUT ${list_file} CONTENT "set(KEY_FILES \"${files}\")\nset(KEY_BUILD \"${build}\")\n")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DLIST=${list_file} -DSOURCE=${CMAKE_SOURCE_DIR} -DFUNCTION=${function} -DOUT=${out}
            -P ${CMAKE_SOURCE_DIR}/cmake/code_key_write.cmake
    DEPENDS ${files} ${list_file} ${CMAKE_SOURCE_DIR}/cmake/code_key_write.cmake
    COMMENT "Hashing the sources of ${function}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
