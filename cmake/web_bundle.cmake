# Run by the browser build after linking (cmake -P): copies the page's files from SOURCE_DIR into
# SITE_DIR beside quorvel.js and quorvel.wasm (the page told the wasm's size), names the service
# worker's cache after the build, writes FILE.br and FILE.gz beside every file, and fails when the
# brotli-compressed files add up to more than BUDGET bytes. SITE_DIR/download.txt lists the sizes.

# The page's loading bar counts the wasm's bytes against its size.
file(SIZE ${SITE_DIR}/quorvel.wasm WASM_BYTES)
foreach(file ${PAGE_FILES})
  if(file STREQUAL "index.html")
    configure_file(${SOURCE_DIR}/${file} ${SITE_DIR}/${file} @ONLY)
  elseif(NOT file STREQUAL "sw.js")
    configure_file(${SOURCE_DIR}/${file} ${SITE_DIR}/${file} COPYONLY)
  endif()
endforeach()

# The service worker's cache is named after the files it keeps: a new build is a new cache.
set(contents "")
foreach(file quorvel.js quorvel.wasm ${PAGE_FILES})
  if(NOT file STREQUAL "sw.js")
    file(SHA256 ${SITE_DIR}/${file} hash)
    string(APPEND contents ${hash})
  endif()
endforeach()
string(SHA256 BUILD_ID "${contents}")
string(SUBSTRING ${BUILD_ID} 0 16 BUILD_ID)
configure_file(${SOURCE_DIR}/sw.js ${SITE_DIR}/sw.js @ONLY)

set(total 0)
set(report "")
foreach(file quorvel.js quorvel.wasm ${PAGE_FILES})
  execute_process(COMMAND ${BROTLI} -q 11 -f -k -o ${SITE_DIR}/${file}.br ${SITE_DIR}/${file}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "brotli failed on ${file}")
  endif()
  execute_process(COMMAND ${GZIP} -9 -n -k -f ${SITE_DIR}/${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip failed on ${file}")
  endif()
  file(SIZE ${SITE_DIR}/${file} raw)
  file(SIZE ${SITE_DIR}/${file}.br compressed)
  math(EXPR total "${total} + ${compressed}")
  string(APPEND report "${file}\t${raw}\t${compressed}\n")
endforeach()
string(APPEND report "total\t\t${total}\n")
file(WRITE ${SITE_DIR}/download.txt "file\tbytes\tbrotli\n${report}")

math(EXPR kib "${total} / 1024")
math(EXPR budget_kib "${BUDGET} / 1024")
if(total GREATER BUDGET)
  message(FATAL_ERROR "web: the page's download is ${total} bytes brotli-compressed (${kib} KB), "
                      "over the budget of ${BUDGET} (${budget_kib} KB); see ${SITE_DIR}/download.txt")
endif()
message(STATUS "web: the page's download is ${total} bytes brotli-compressed (${kib} KB of "
               "${budget_kib} KB)")
