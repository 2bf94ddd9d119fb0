# Installs the build into a fresh prefix and plays the headless demo from there: the installed
# program must find the installed content (not the checkout's), and say its version.
#   cmake -DBUILD_DIR=<build folder> -DPREFIX=<scratch prefix> -DVERSION=<x.y.z> -P InstallAndRun.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                OUTPUT_QUIET RESULT_VARIABLE failed ERROR_VARIABLE error)
if(failed)
  message(FATAL_ERROR "cmake --install failed: ${error}")
endif()
foreach(file bin/sniper share/applications/sniper.desktop share/icons/hicolor/scalable/apps/sniper.svg
             share/sniper/content/scenes share/sniper/content/scenarios/shoot_level.json)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "the install has no ${file}")
  endif()
endforeach()

execute_process(COMMAND "${PREFIX}/bin/sniper" --version OUTPUT_VARIABLE version RESULT_VARIABLE failed)
if(failed OR NOT version MATCHES "^sniper ${VERSION} \\(commit [^)]+\\)")
  message(FATAL_ERROR "sniper --version said \"${version}\" (exit ${failed})")
endif()

# Run from elsewhere, so nothing is found by accident in the working folder.
execute_process(COMMAND "${PREFIX}/bin/sniper" --headless --demo WORKING_DIRECTORY "${PREFIX}"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the installed demo failed (exit ${failed}):\n${out}\n${err}")
endif()
string(FIND "${out}" "${PREFIX}/share/sniper/content/scenarios/shoot_level.json: passed" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed demo did not play the installed content:\n${out}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
