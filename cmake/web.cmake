# The browser build (script/web configures it with Emscripten into build-web/): the game and the
# browser host as quorvel.js and quorvel.wasm, and the page around them, in build-web/site/, each
# file also brotli- and gzip-compressed for the server to send as they are. The build fails when
# the page's whole download, brotli-compressed, passes QUORVEL_WEB_BUDGET bytes.
# Included from CMakeLists.txt after the game and host libraries are defined.

set(QUORVEL_WEB_BUDGET 524288 CACHE STRING "Largest brotli-compressed download of the page, bytes")
find_program(QUORVEL_BROTLI brotli REQUIRED)
find_program(QUORVEL_GZIP gzip REQUIRED)

set(quorvel_site_dir ${CMAKE_BINARY_DIR}/site)
set(quorvel_page_files index.html manifest.webmanifest icon.svg sw.js)
set(quorvel_page_sources)
foreach(file ${quorvel_page_files})
  list(APPEND quorvel_page_sources ${CMAKE_SOURCE_DIR}/web/${file})
endforeach()

add_executable(quorvel_web src/hosts/web/browser_main.cpp)
target_link_libraries(quorvel_web PRIVATE quorvel_host)
set_target_properties(quorvel_web PROPERTIES OUTPUT_NAME quorvel SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${quorvel_site_dir})
target_link_options(quorvel_web PRIVATE
  --no-entry
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=16MB
  -sTOTAL_STACK=1MB
  -sEXPORTED_FUNCTIONS=_malloc,_free
  --js-library ${CMAKE_SOURCE_DIR}/web/host.js
  --post-js ${CMAKE_SOURCE_DIR}/web/page.js)
set_property(TARGET quorvel_web APPEND PROPERTY LINK_DEPENDS
             ${CMAKE_SOURCE_DIR}/web/host.js ${CMAKE_SOURCE_DIR}/web/page.js)

# The page's files beside the game, compressed, and the download checked against the budget.
add_custom_command(TARGET quorvel_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/web -DSITE_DIR=${quorvel_site_dir}
          "-DPAGE_FILES=${quorvel_page_files}" -DBUDGET=${QUORVEL_WEB_BUDGET}
          -DBROTLI=${QUORVEL_BROTLI} -DGZIP=${QUORVEL_GZIP}
          -P ${CMAKE_SOURCE_DIR}/cmake/web_bundle.cmake
  VERBATIM)
set_property(TARGET quorvel_web APPEND PROPERTY LINK_DEPENDS ${quorvel_page_sources})

# The number texts of the browser build's compiler and C library, run by Node.js in the browser
# tests beside the desktop build's quorvel_format_probe (tests/web/format_probe.cpp).
add_executable(quorvel_format_probe ${CMAKE_SOURCE_DIR}/tests/web/format_probe.cpp)
target_link_libraries(quorvel_format_probe PRIVATE quorvel_game)
# One file, the wasm inside: this Emscripten's loader would hand Node.js 18's fetch a file path.
target_link_options(quorvel_format_probe PRIVATE -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
                    -sSINGLE_FILE=1)
