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
find_package(SDL2_mixer REQUIRED CONFIG ${web_only_deps})
find_package(SDL2_ttf REQUIRED CONFIG ${web_only_deps})
# SDL2_image is built on its own image code (stb for reading, its built-in PNG writer),
# but its package file still asks for libpng whenever PNG is on; nothing of libpng is
# linked, so an empty target answers that.
if(NOT TARGET PNG::PNG)
  add_library(PNG::PNG INTERFACE IMPORTED)
endif()
find_package(SDL2_image REQUIRED CONFIG ${web_only_deps})
find_package(box2d REQUIRED CONFIG ${web_only_deps})
foreach(lib SDL2_mixer SDL2_ttf SDL2_image)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
  endif()
endforeach()

# nlohmann/json is headers only: Debian's package's headers serve both builds. They sit
# among the system's own headers, so the browser build sees them through a folder of
# their own.
set(web_json_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${web_json_include})
if(NOT EXISTS ${web_json_include}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${web_json_include}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${web_json_include})
