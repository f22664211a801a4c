# What `cmake --install` puts under the prefix: the two programs, the desktop entry, the icon,
# the AppStream metadata, the manual pages, the bash, zsh and fish completions, the example
# settings file and the package documents.
include(GNUInstallDirs)

set(FRAMARA_APP_ID org.example.framara)
set(FRAMARA_DATA ${PROJECT_SOURCE_DIR}/packaging)
set(FRAMARA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/framara)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Both programs answer --version with the project's version: the window in its main, the
# command line in each of its commands.
foreach(target framara framara_cli_lib)
  target_compile_definitions(${target} PRIVATE FRAMARA_VERSION="${PROJECT_VERSION}")
endforeach()

# The window's banner opens the README installed in the documentation folder, found from the
# program's own folder, so that it holds for any prefix given at install time.
file(RELATIVE_PATH FRAMARA_DOC_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/doc/framara)
target_compile_definitions(framara_app PRIVATE FRAMARA_DOC_FROM_PROGRAM="${FRAMARA_DOC_FROM_PROGRAM}")

install(TARGETS framara framara-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${FRAMARA_DATA}/${FRAMARA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${FRAMARA_DATA}/${FRAMARA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The PNG is the SVG rendered once and kept in the repository, so that building needs no SVG
# renderer: rsvg-convert -w 256 -h 256 org.example.framara.svg -o org.example.framara.png
install(FILES ${FRAMARA_DATA}/${FRAMARA_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${FRAMARA_DATA}/${FRAMARA_APP_ID}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${FRAMARA_DATA}/framara-cli.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME framara-cli)
install(FILES ${FRAMARA_DATA}/framara-cli.zsh-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions RENAME _framara-cli)
install(FILES ${FRAMARA_DATA}/framara-cli.fish-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d RENAME framara-cli.fish)
install(FILES ${FRAMARA_DATA}/copyright ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${FRAMARA_DOC_DIR})

# The manual pages and the changelog are installed gzipped, as Debian keeps them; -n leaves
# the name and time out of the gzip header, so that the same sources give the same package.
# The settings reference is written from the key table by a program of the build.
set(FRAMARA_REFERENCE ${CMAKE_BINARY_DIR}/packaging)
add_custom_command(
  OUTPUT ${FRAMARA_REFERENCE}/framara.ini.5 ${FRAMARA_REFERENCE}/framara.ini
  COMMAND framara-settings-reference ${FRAMARA_DATA}/framara.ini.5.in
          ${FRAMARA_REFERENCE}/framara.ini.5 ${FRAMARA_REFERENCE}/framara.ini
  DEPENDS framara-settings-reference ${FRAMARA_DATA}/framara.ini.5.in
  COMMENT "Writing the settings reference")

find_program(FRAMARA_GZIP gzip REQUIRED)
# The shell's redirection writes the file, so its folder must exist before any generator runs
# the command (Ninja makes the folders of outputs, Make does not).
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
set(FRAMARA_GZIPPED)
foreach(document ${FRAMARA_DATA}/framara.1 ${FRAMARA_DATA}/framara-cli.1
                 ${FRAMARA_REFERENCE}/framara.ini.5 ${FRAMARA_DATA}/changelog)
  cmake_path(GET document FILENAME name)
  set(gzipped ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(
    OUTPUT ${gzipped}
    COMMAND ${FRAMARA_GZIP} -9n -c ${document} > ${gzipped}
    DEPENDS ${document}
    COMMENT "Compressing ${name}")
  list(APPEND FRAMARA_GZIPPED ${gzipped})
endforeach()
add_custom_target(framara_documents ALL DEPENDS ${FRAMARA_GZIPPED} ${FRAMARA_REFERENCE}/framara.ini)

install(FILES ${CMAKE_BINARY_DIR}/packaging/framara.1.gz ${CMAKE_BINARY_DIR}/packaging/framara-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/packaging/framara.ini.5.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man5)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${FRAMARA_DOC_DIR})
install(FILES ${FRAMARA_REFERENCE}/framara.ini DESTINATION ${FRAMARA_DOC_DIR}/examples)
