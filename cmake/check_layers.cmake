# Fails when a source of an engine or game module includes a header of a module it does
# not link (directly or through the modules it links). LAYER_TABLE names the table
# velmora_check_layers writes: the modules, their folders and what each may reach.
# Run at configure time (include) and as a test (cmake -P).
cmake_minimum_required(VERSION 3.25)
include(${LAYER_TABLE})

# The module whose folder holds `path` (a source-relative path), or nothing.
function(layer_owner path out)
  set(best "")
  set(best_len 0)
  foreach(m ${LAYER_MODULES})
    set(dir ${LAYER_DIR_${m}})
    string(LENGTH "${dir}/" len)
    string(SUBSTRING "${path}" 0 ${len} head)
    if(head STREQUAL "${dir}/" AND len GREATER best_len)
      set(best ${m})
      set(best_len ${len})
    endif()
  endforeach()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

set(layer_problems "")
foreach(m ${LAYER_MODULES})
  file(GLOB_RECURSE files RELATIVE ${LAYER_SOURCE} ${LAYER_SOURCE}/${LAYER_DIR_${m}}/*.h
       ${LAYER_SOURCE}/${LAYER_DIR_${m}}/*.cpp)
  foreach(f ${files})
    layer_owner(${f} home)
    if(NOT home STREQUAL m)
      continue()  # a nested module's file is checked as that module's
    endif()
    file(STRINGS ${LAYER_SOURCE}/${f} includes REGEX "^#include \"(engine|game)/")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      layer_owner(${header} owner)
      if(owner AND NOT owner STREQUAL m)
        if(NOT LAYER_DIR_${owner} IN_LIST LAYER_REACH_${m})
          string(APPEND layer_problems "  ${f} includes ${header}: ${m} does not link ${owner}\n")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()
if(layer_problems)
  message(FATAL_ERROR "Includes against the layers:\n${layer_problems}")
endif()
