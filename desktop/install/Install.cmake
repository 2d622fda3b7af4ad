# Installing the game (cmake --install BUILD [--prefix DIR]) and the Debian package made
# from the same rules (cpack -G DEB in the build folder): the binary, its packaged files,
# a desktop entry, icons and AppStream metadata under the usual prefixes. The player's data
# stays in the per-user folder (~/.local/share/onestroke), never under the prefix.
set(install_id org.onestroke.Game)
set(install_here ${CMAKE_CURRENT_LIST_DIR})

install(TARGETS onestroke RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The packaged files as the build uses them: the committed ones without the full fonts,
# then the generated level pack and the subset fonts.
set(installed_resources ${CMAKE_INSTALL_DATADIR}/onestroke/Resources)
install(DIRECTORY ${ONESTROKE_RESOURCE_DIR}/ DESTINATION ${installed_resources}
        PATTERN "*.ttf" EXCLUDE)
install(FILES ${ONESTROKE_GENERATED_RESOURCE_DIR}/dral_0_2.db DESTINATION ${installed_resources})
install(FILES ${ONESTROKE_GENERATED_RESOURCE_DIR}/fonts/Arial.ttf ${ONESTROKE_GENERATED_RESOURCE_DIR}/fonts/Piximisa.ttf
        DESTINATION ${installed_resources}/fonts)

install(FILES ${install_here}/${install_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${install_here}/${install_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 128 256 512)
  install(FILES ${CMAKE_SOURCE_DIR}/art/icons/onestroke-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${install_id}.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/art/icons/onestroke.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${install_id}.svg)

# The Debian package: installed under /usr, its library dependencies found by
# dpkg-shlibdeps from the binary itself, and the two it opens at run time (SDL_mixer at
# the first sound, libcurl at the first request), which the binary does not name.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME onestroke)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The onestroke developers <onestroke@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "One-stroke puzzle game: trace every line of the figure once")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0, libcurl4")
set(CPACK_STRIP_FILES ON)
include(CPack)
