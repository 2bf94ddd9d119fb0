# Writes the page's index.html into the page folder with the sizes of the two files it downloads
# (cmake -DPAGE_SOURCE=<index.html> -DPAGE_DIR=<page folder> -P WritePage.cmake, after the link):
# its loading bar counts against them, since a server that compresses the files sends the lengths
# of the compressed bytes while the page reads them unpacked.
foreach(name wasm data)
  if(NOT EXISTS ${PAGE_DIR}/sniper.${name})
    message(FATAL_ERROR "WritePage: no ${PAGE_DIR}/sniper.${name} to measure")
  endif()
  file(SIZE ${PAGE_DIR}/sniper.${name} SNIPER_PAGE_${name}_BYTES)
endforeach()
configure_file(${PAGE_SOURCE} ${PAGE_DIR}/index.html @ONLY)
