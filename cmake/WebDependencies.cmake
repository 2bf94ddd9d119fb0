# The libraries of the web build (emscripten). scripts/setup_web.sh builds SDL2, Bullet and SQLite for
# wasm from Debian's source packages, and Recast/Detour from an npm package's copy of its sources,
# into its cache and writes their places to paths.cmake there; header-only libraries are the host's own files, seen through a folder that holds only them (the
# wasm build must never see the host's C library headers). The targets carry the names the native
# build's find_package and pkg-config calls give, so the modules link the same way on both.
set(SNIPER_WEB_PATHS "$ENV{SNIPER_WEB_PATHS}" CACHE FILEPATH "paths.cmake written by scripts/setup_web.sh")
if(NOT SNIPER_WEB_PATHS OR NOT EXISTS "${SNIPER_WEB_PATHS}")
  message(FATAL_ERROR "The web build needs the wasm libraries: run scripts/setup_web.sh and configure with "
                      "-DSNIPER_WEB_PATHS=<the folder it prints>/paths.cmake (got \"${SNIPER_WEB_PATHS}\")")
endif()
include(${SNIPER_WEB_PATHS})

# Everything is compiled with wasm exceptions (the loader and the store throw), one thread.
add_compile_options(-fwasm-exceptions)
# Coroutines come from <experimental/coroutine> in this libc++ (engine/core/Coroutine.h).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-fwasm-exceptions)

add_library(sniper_web_headers INTERFACE)
target_include_directories(sniper_web_headers SYSTEM INTERFACE ${SNIPER_WEB_HOST_HEADERS})

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_link_libraries(nlohmann_json::nlohmann_json INTERFACE sniper_web_headers)
add_library(glm::glm INTERFACE IMPORTED)
target_link_libraries(glm::glm INTERFACE sniper_web_headers)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_link_libraries(CLI11::CLI11 INTERFACE sniper_web_headers)

# stb, tinygltf and fmt: the host's headers, their implementations compiled here (natively they come
# in Debian's shared libraries).
add_library(sniper_web_implementations STATIC ${PROJECT_SOURCE_DIR}/engine/platform/web/HeaderImplementations.cpp)
target_include_directories(sniper_web_implementations SYSTEM PUBLIC ${SNIPER_WEB_HOST_HEADERS}
                                                                    ${SNIPER_WEB_HOST_HEADERS}/stb)
target_link_libraries(sniper_web_implementations PUBLIC nlohmann_json::nlohmann_json)
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_include_directories(PkgConfig::STB SYSTEM INTERFACE ${SNIPER_WEB_HOST_HEADERS}/stb)
target_link_libraries(PkgConfig::STB INTERFACE sniper_web_implementations)
add_library(tinygltf::tinygltf INTERFACE IMPORTED)
target_link_libraries(tinygltf::tinygltf INTERFACE sniper_web_implementations)
# fmt's compiled part too (Debian ships it only in its shared library): once, rather than in every
# file that formats, as the header-only mode would.
add_library(fmt::fmt INTERFACE IMPORTED)
target_link_libraries(fmt::fmt INTERFACE sniper_web_implementations)

# WebGL 2 through emscripten's GLES 3.0 headers.
add_library(sniper_gl INTERFACE)
target_link_options(sniper_gl INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# OpenAL over Web Audio, built into emscripten.
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
target_link_options(OpenAL::OpenAL INTERFACE -lopenal)

add_library(Threads::Threads INTERFACE IMPORTED)

# SDL2's own CMake package, built static; its include folder goes before emscripten's SDL 1 headers.
find_package(SDL2 CONFIG REQUIRED PATHS ${SNIPER_WEB_SDL2_PREFIX} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 INTERFACE IMPORTED)
  target_link_libraries(SDL2::SDL2 INTERFACE SDL2::SDL2-static)
endif()

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE ${SNIPER_WEB_BULLET_PREFIX}/include)
target_link_libraries(PkgConfig::BULLET INTERFACE ${SNIPER_WEB_BULLET_PREFIX}/lib/libBulletDynamics.a
                      ${SNIPER_WEB_BULLET_PREFIX}/lib/libBulletCollision.a ${SNIPER_WEB_BULLET_PREFIX}/lib/libLinearMath.a)

add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_include_directories(SQLite::SQLite3 SYSTEM INTERFACE ${SNIPER_WEB_SQLITE_PREFIX}/include)
target_link_libraries(SQLite::SQLite3 INTERFACE ${SNIPER_WEB_SQLITE_PREFIX}/lib/libsqlite3.a)

# Recast/Detour (DetourCrowd holds the path corridor); the include folder holds only its headers.
add_library(Recast::Recast INTERFACE IMPORTED)
target_include_directories(Recast::Recast SYSTEM INTERFACE ${SNIPER_WEB_RECAST_PREFIX}/include)
target_link_libraries(Recast::Recast INTERFACE ${SNIPER_WEB_RECAST_PREFIX}/lib/libRecast.a
                      ${SNIPER_WEB_RECAST_PREFIX}/lib/libDetourCrowd.a ${SNIPER_WEB_RECAST_PREFIX}/lib/libDetour.a)
