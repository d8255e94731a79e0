# The browser build's libraries. Emscripten's own ports (zlib, SDL, ...) would download at build
# time and are not used: the game needs only the header-only JSON and stb libraries, read from the
# build machine's Debian packages (nlohmann-json3-dev, libstb-dev). Only their own folders are put
# on the include path, never /usr/include, whose C library headers are not the browser's.

find_path(QUORVEL_NLOHMANN_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_path(STB_INCLUDE_DIR stb_truetype.h PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# A folder that holds nlohmann/ alone, so that <nlohmann/json.hpp> resolves and nothing else does.
set(quorvel_web_json_dir ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${quorvel_web_json_dir})
file(CREATE_LINK ${QUORVEL_NLOHMANN_DIR}/nlohmann ${quorvel_web_json_dir}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${quorvel_web_json_dir})
