# Installing the game the way a Linux game installs: `cmake --install` puts
# the executable, its pictures, sounds and font, the desktop entry, the icon
# theme pictures, the file type, the AppStream metadata and the man page under
# the prefix; `cpack -G DEB` wraps the same files in a Debian package.

set(VORTLE_RELEASE_DATE 2026-12-15)  # of the release named by the project version
set(VORTLE_ICON_SIZES 16 32 48 64 128 256)
set(VORTLE_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)

# The installed executable finds its data relative to itself, so that a
# prefix still works after it was moved.
file(RELATIVE_PATH VORTLE_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR})
target_compile_definitions(vortle_platform PRIVATE VORTLE_DATA_FROM_BIN="${VORTLE_DATA_FROM_BIN}")
target_compile_definitions(vortle PRIVATE VORTLE_VERSION="${PROJECT_VERSION}")
# The mail module, a private library of the game, found the same way.
# Not straight under lib/: dpkg would run ldconfig for it, which a private module
# does not need.
set(VORTLE_INSTALL_MAILKIT lib/vortle/modules)
file(RELATIVE_PATH VORTLE_MAILKIT_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${VORTLE_INSTALL_MAILKIT})
target_compile_definitions(vortle_mail PRIVATE VORTLE_MAILKIT_FROM_BIN="${VORTLE_MAILKIT_FROM_BIN}")

# ---- Files made at build time

# The desktop entry and the file types: the texts the game registers for one
# user when it runs from its build folder.
add_executable(vortle_write_integration_files ${PROJECT_SOURCE_DIR}/packaging/WriteIntegrationFiles.cpp)
target_link_libraries(vortle_write_integration_files PRIVATE vortle_storage)
add_custom_command(
  OUTPUT ${VORTLE_PACKAGING_DIR}/vortle.desktop ${VORTLE_PACKAGING_DIR}/vortle.xml
  COMMAND vortle_write_integration_files ${VORTLE_PACKAGING_DIR}
  DEPENDS vortle_write_integration_files
  COMMENT "Writing the desktop entry and the file types"
  VERBATIM)

# The application icon, painted at every size of the icon theme by the
# picture generator (the 32 x 32 one is the game's own picture 215). A build
# that borrows its pictures from another (VORTLE_RESOURCES_FROM) has no
# generator: it is a build for tests, and it paints no theme icons.
set(VORTLE_ICONS_DIR ${VORTLE_PACKAGING_DIR}/icons)
set(VORTLE_ICON_FILES)
if(TARGET vortle_paint_pictures)
  foreach(size ${VORTLE_ICON_SIZES})
    list(APPEND VORTLE_ICON_FILES ${VORTLE_ICONS_DIR}/${size}x${size}/apps/vortle.png)
  endforeach()
  add_custom_command(
    OUTPUT ${VORTLE_ICON_FILES}
    COMMAND vortle_paint_pictures --theme-icons ${VORTLE_ICONS_DIR} ${VORTLE_ICON_SIZES}
    DEPENDS vortle_paint_pictures
    COMMENT "Painting the theme icons"
    VERBATIM)
endif()

configure_file(${PROJECT_SOURCE_DIR}/packaging/vortle.metainfo.xml.in
               ${VORTLE_PACKAGING_DIR}/vortle.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/vortle.6.in ${VORTLE_PACKAGING_DIR}/vortle.6 @ONLY)
add_custom_command(
  OUTPUT ${VORTLE_PACKAGING_DIR}/vortle.6.gz
  COMMAND gzip -9n -c vortle.6 > vortle.6.gz
  DEPENDS ${VORTLE_PACKAGING_DIR}/vortle.6
  WORKING_DIRECTORY ${VORTLE_PACKAGING_DIR}
  COMMENT "Compressing the man page")

add_custom_target(vortle_packaging_files ALL
  DEPENDS ${VORTLE_PACKAGING_DIR}/vortle.desktop ${VORTLE_PACKAGING_DIR}/vortle.xml
          ${VORTLE_ICON_FILES} ${VORTLE_PACKAGING_DIR}/vortle.6.gz)

# ---- What an install holds

set(VORTLE_INSTALL_RESOURCES ${CMAKE_INSTALL_DATADIR}/vortle/resources)
install(DIRECTORY ${VORTLE_RESOURCE_DIR}/ DESTINATION ${VORTLE_INSTALL_RESOURCES}
        PATTERN vortle.ttf EXCLUDE PATTERN times.ttf EXCLUDE)
# The two faces come from system font packages: an install links to those font files rather than
# carrying copies of them.
option(VORTLE_FONT_LINK "Install the faces as links to the system font files" ON)
# Installs the face file NAME of the resources folder: a link to SOURCE, or a copy.
function(vortle_install_face name source)
  if(VORTLE_FONT_LINK)
    install(CODE "
      set(link \"${VORTLE_INSTALL_RESOURCES}/${name}\")
      if(NOT IS_ABSOLUTE \"\${link}\")
        set(link \"\${CMAKE_INSTALL_PREFIX}/\${link}\")
      endif()
      set(link \"\$ENV{DESTDIR}\${link}\")
      message(STATUS \"Linking: \${link} -> ${source}\")
      file(REMOVE \"\${link}\")
      file(CREATE_LINK \"${source}\" \"\${link}\" SYMBOLIC)
      list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${link}\")")
  else()
    install(FILES ${VORTLE_RESOURCE_DIR}/${name} DESTINATION ${VORTLE_INSTALL_RESOURCES})
  endif()
endfunction()
vortle_install_face(vortle.ttf ${VORTLE_FONT_SOURCE})
vortle_install_face(times.ttf ${VORTLE_TIMES_SOURCE})
install(TARGETS vortle_mailkit LIBRARY DESTINATION ${VORTLE_INSTALL_MAILKIT})
install(FILES ${VORTLE_PACKAGING_DIR}/vortle.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VORTLE_PACKAGING_DIR}/vortle.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${VORTLE_PACKAGING_DIR}/vortle.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
if(VORTLE_ICON_FILES)
  install(DIRECTORY ${VORTLE_ICONS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
endif()
install(FILES ${VORTLE_PACKAGING_DIR}/vortle.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# ---- The Debian package: cpack -G DEB (from the build folder)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vortle)
set(CPACK_PACKAGE_VENDOR "The Vortle developers")
set(CPACK_PACKAGE_CONTACT "The Vortle developers <vortle@vortle.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://vortle.example/)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle game of spinning coloured pieces")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}
Click a piece and its group of same-coloured neighbours lights up, click the
group again and it spins away. Level Mode, Practice Mode, Versus Mode against
people or computer opponents, and e-mail games whose moves travel as a mail
attachment.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries from what the executable and the mail module link; what it opens at run time: SDL2_mixer
# with the first sound, and the two faces when linked (Comfortaa as the Vortle face, Liberation
# Serif as Times).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0")
if(VORTLE_FONT_LINK)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", fonts-comfortaa, fonts-liberation2")
endif()
# The linked libraries' packages come from dpkg-shlibdeps, run by cpack on the two programs that
# link any (cmake/DebianShlibdeps.cmake). CPack's own option would run `file` on each of the
# package's four hundred files to find them, about twenty seconds.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake CONTENT
  "set(VORTLE_SHLIBDEPS_BINARIES \"$<TARGET_FILE:vortle>;$<TARGET_FILE:vortle_mailkit>\")
set(VORTLE_SHLIBDEPS_DIR \"${CMAKE_BINARY_DIR}/CPackShlibdeps\")
include(\"${PROJECT_SOURCE_DIR}/cmake/DebianShlibdeps.cmake\")
")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake)
# The desktop tools the game starts (xdg-open, xdg-mime, xdg-user-dir).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, xdg-user-dirs")
# No maintainer scripts: shared-mime-info and desktop-file-utils watch
# /usr/share/mime/packages and /usr/share/applications with file triggers and
# refresh their databases themselves after the package is unpacked.
include(CPack)
