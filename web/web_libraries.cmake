# The browser build's libraries, from the prefix web/deps.sh builds (VELMORA_WEB_DEPS),
# under the same target names as the native packages give, so the modules link alike.
set(VELMORA_WEB_DEPS "" CACHE PATH "Prefix of the WebAssembly libraries (printed by web/deps.sh)")
if(NOT IS_DIRECTORY "${VELMORA_WEB_DEPS}/lib/cmake")
  message(FATAL_ERROR "VELMORA_WEB_DEPS='${VELMORA_WEB_DEPS}' holds no libraries: run ./dev web, which builds them")
endif()
# The page reads its content from its own packed file system, never the source tree.
set(VELMORA_SOURCE_CONTENT OFF)
list(APPEND CMAKE_PREFIX_PATH ${VELMORA_WEB_DEPS})
list(APPEND CMAKE_FIND_ROOT_PATH ${VELMORA_WEB_DEPS})

# C++ exceptions are on in the native build; emscripten turns them off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Only from the prefix: emscripten's own system root has an SDL2 package file that
# points at its downloadable "port", which this build never uses.
set(web_only_deps PATHS ${VELMORA_WEB_DEPS}/lib/cmake NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_package(SDL2 REQUIRED CONFIG ${web_only_deps})
find_package(SDL2_ttf REQUIRED CONFIG ${web_only_deps})
find_package(box2d REQUIRED CONFIG ${web_only_deps})
if(NOT TARGET SDL2_ttf::SDL2_ttf)
  add_library(SDL2_ttf::SDL2_ttf INTERFACE IMPORTED)
  set_target_properties(SDL2_ttf::SDL2_ttf PROPERTIES INTERFACE_LINK_LIBRARIES SDL2_ttf::SDL2_ttf-static)
endif()

# nlohmann/json and stb (the PNG writer) are headers only: Debian's packages' headers
# serve both builds. They sit among the system's own headers, so the browser build sees
# them through a folder of their own.
set(web_header_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${web_header_include})
foreach(headers nlohmann stb)
  if(NOT IS_DIRECTORY /usr/include/${headers})
    message(FATAL_ERROR "/usr/include/${headers} is missing: the browser build uses the native build's headers (./dev build installs them)")
  endif()
  if(NOT EXISTS ${web_header_include}/${headers})
    file(CREATE_LINK /usr/include/${headers} ${web_header_include}/${headers} SYMBOLIC)
  endif()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${web_header_include})
add_library(stb_headers INTERFACE IMPORTED)
set_target_properties(stb_headers PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${web_header_include}
  INTERFACE_INCLUDE_DIRECTORIES ${web_header_include})
