# Every target of ours calls sniper_warnings(); third-party headers come in as SYSTEM.
function(sniper_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Woverloaded-virtual)
  if(SNIPER_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
