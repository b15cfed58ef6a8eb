# The browser build of the game: velmora.js + velmora.wasm + velmora.data, the content
# the game reads and the UI font packed into the page's file system at /content (the
# content root app/main_web.cpp sets). web/make_site.mjs then lays out the site (page,
# manifest, icons, service worker).
file(GLOB web_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/*.cpp)
add_executable(velmora ${CMAKE_SOURCE_DIR}/app/main_web.cpp ${web_srcs})
set_target_properties(velmora PROPERTIES SUFFIX ".js")
target_link_libraries(velmora PRIVATE velmora_app)
find_file(VELMORA_WEB_FONT NAMES DejaVuSans-Bold.ttf
  PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/TTF /usr/share/fonts
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
target_link_options(velmora PRIVATE
  -sENVIRONMENT=web
  # The game services over the page's fetch (engine/platform/http_client_fetch.cpp).
  -sFETCH=1
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  # FS: the browser test reaches the saved files through it.
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8,FS
  # SDL2's audio and timers call these emscripten helpers from its own JavaScript.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl_js_helpers.json
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/browser_storage.js"
  "SHELL:--preload-file ${VELMORA_WEB_FONT}@/content/fonts/DejaVuSans-Bold.ttf")
# What the game reads (not the levels' stored solutions, which only the tests replay).
# The packed files are inputs of the link: a changed level relinks.
file(GLOB web_content_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*.json)
file(GLOB web_level_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/levels/*)
foreach(f ${web_content_files})
  get_filename_component(name ${f} NAME)
  target_link_options(velmora PRIVATE "SHELL:--preload-file ${f}@/content/${name}")
endforeach()
target_link_options(velmora PRIVATE "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content/levels@/content/levels")
set_property(TARGET velmora APPEND PROPERTY LINK_DEPENDS ${web_content_files} ${web_level_files} ${VELMORA_WEB_FONT}
  ${CMAKE_SOURCE_DIR}/web/browser_storage.js)
