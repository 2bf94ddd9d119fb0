# SNIPER_SANITIZE: every target of ours is built with AddressSanitizer and UndefinedBehaviorSanitizer
# (any undefined behaviour stops the program). SNIPER_FUZZ (clang) also instruments everything for
# libFuzzer's coverage, so the fuzzers under fuzz/ share the sanitizer build.
option(SNIPER_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(SNIPER_FUZZ "Build the libFuzzer harnesses under fuzz/ (clang, with SNIPER_SANITIZE)" OFF)

if(SNIPER_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(SNIPER_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT SNIPER_SANITIZE)
    message(FATAL_ERROR "SNIPER_FUZZ needs clang and SNIPER_SANITIZE=ON (cmake --preset asan)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
