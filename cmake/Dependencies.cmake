# How each library is found on Debian 12 (see scripts/setup.sh for the packages).
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(OpenAL REQUIRED)
find_package(Threads REQUIRED)
find_package(CLI11 REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# tinygltf: no CMake config or .pc file. The header includes <stb_image.h>, so the stb folder
# goes on the include path; the library holds the implementation (do not define
# TINYGLTF_IMPLEMENTATION).
find_path(TINYGLTF_INCLUDE_DIR tiny_gltf.h REQUIRED)
find_library(TINYGLTF_LIBRARY tinygltf REQUIRED)
add_library(tinygltf::tinygltf UNKNOWN IMPORTED)
set_target_properties(tinygltf::tinygltf PROPERTIES IMPORTED_LOCATION ${TINYGLTF_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${TINYGLTF_INCLUDE_DIR})
target_link_libraries(tinygltf::tinygltf INTERFACE PkgConfig::STB)
if(SNIPER_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(SNIPER_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
