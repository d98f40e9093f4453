# The browser build: Debian's emscripten, with the C libraries that scripts/web-libs.sh builds from
# Debian's source packages into one prefix (ZQ_WEB_PREFIX; the web preset takes it from the
# environment). Gives the same targets the native build finds (PNG::PNG, Freetype::Freetype, ...),
# so the engine, the game and the content formats build from the same lists of sources.

if(NOT ZQ_WEB_PREFIX OR NOT EXISTS "${ZQ_WEB_PREFIX}/.done")
  message(FATAL_ERROR "the web build needs its libraries: run scripts/web-build.sh, or set ZQ_WEB_PREFIX to the "
    "prefix that scripts/web-libs.sh prints")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${ZQ_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${ZQ_WEB_PREFIX}")

# Content errors are exceptions: emscripten's default compiles catch blocks away. WebAssembly's
# own exception handling, not emscripten's older one, which sends every call that may unwind
# through a JavaScript trampoline; setjmp/longjmp (libpng's and libjpeg's errors) then has to be
# WebAssembly's too. scripts/web-libs.sh builds the C libraries the same way.
set(ZQ_WEB_EH -fwasm-exceptions -sSUPPORT_LONGJMP=wasm)
add_compile_options(${ZQ_WEB_EH})
# WebAssembly's 128-bit vectors (the painter's loops use them, see platform/render/Painter.cpp)
# and its memory.copy and memory.fill for memcpy and memset, which otherwise call out to
# JavaScript for anything longer than a few hundred bytes.
add_compile_options(-msimd128 -mbulk-memory)
# Its clang takes the coroutine types from std::experimental (see platform/scene/Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(${ZQ_WEB_EH} -sALLOW_MEMORY_GROWTH=1)

function(zq_web_imported name lib)
  set(file "${ZQ_WEB_PREFIX}/lib/lib${lib}.a")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "${file} is missing: run scripts/web-libs.sh again")
  endif()
  add_library(${name} STATIC IMPORTED)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${file}" INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
endfunction()
set(inc "${ZQ_WEB_PREFIX}/include")
zq_web_imported(ZLIB::ZLIB z "${inc}")
zq_web_imported(PNG::PNG png16 "${inc}")
set_target_properties(PNG::PNG PROPERTIES INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
zq_web_imported(JPEG::JPEG jpeg "${inc}")
zq_web_imported(GIF::GIF gif "${inc}")
zq_web_imported(Freetype::Freetype freetype "${inc}/freetype2")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${inc}")
# No threads in the browser build (the engine runs on one thread; its locks are no-ops there).
add_library(Threads::Threads INTERFACE IMPORTED)

# Node runs what is built for tests and tools. emscripten's optimiser, run at every link, needs
# Debian's node-acorn, which Node finds only through NODE_PATH.
set(ZQ_NODE node --no-experimental-fetch --stack-size=4000)
set(ENV{NODE_PATH} "/usr/share/nodejs")
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
