# What `cmake --install` lays out, and the Debian package CPack builds from it:
#   bin/sniper
#   share/sniper/content/...                       (found beside the program: ../share/sniper/content)
#   share/applications/sniper.desktop
#   share/icons/hicolor/scalable/apps/sniper.svg
# The interface font comes from Debian's font package (see Font::kSystemFile), a dependency of
# the package rather than a copy in it.
include(GNUInstallDirs)
install(TARGETS sniper RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The scenarios stay in: the headless demo plays one, and they are how a player's report is replayed.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/sniper/content)
install(FILES ${PROJECT_SOURCE_DIR}/app/desktop/sniper.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/app/desktop/sniper.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# `cpack --config <build>/CPackConfig.cmake` (or scripts/package.sh) builds sniper_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sniper)
set(CPACK_PACKAGE_VENDOR "The sniper game's developers")
set(CPACK_PACKAGE_CONTACT "The sniper game's developers <sniper@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "First-person sniper game")
set(CPACK_PACKAGE_DESCRIPTION
    "Take aim from your post, zoom the rifle scope in steps and follow every bullet-camera shot to its target, over two modes of fifteen levels.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SNIPER_PUBLISHER_URL}")
# dpkg-shlibdeps turns the libraries the program links into Debian's runtime packages (libsdl2-2.0-0,
# libopenal1, libbullet..., never a -dev package); the font is read from a file, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
