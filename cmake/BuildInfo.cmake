# Writes the version and the commit the program says with --version. Run at every build (cmake -P):
# the file is rewritten only when the commit changed, so nothing rebuilds otherwise.
#   -DSOURCE_DIR=<checkout> -DVERSION=<x.y.z> -DOUTPUT=<file.cpp>
set(commit "unknown")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" describe --always --dirty --abbrev=12
                  OUTPUT_VARIABLE described OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed AND described)
    set(commit "${described}")
  endif()
endif()
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT [=[
// Written by cmake/BuildInfo.cmake at build time.
#include "app/BuildInfo.h"

namespace app {
const char* const kVersion = "@VERSION@";
const char* const kCommit = "@commit@";
} // namespace app
]=] @ONLY)
