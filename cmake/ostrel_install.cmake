# What `cmake --install` puts beside the programs and the help: the desktop
# entry, the icons, the AppStream data, the manual pages and the documents,
# and how CPack turns that into a Debian package.

# The date the manual pages and the AppStream release carry. string(TIMESTAMP)
# follows SOURCE_DATE_EPOCH, so that a package build can be repeated exactly.
string(TIMESTAMP OSTREL_RELEASE_DATE "%Y-%m-%d" UTC)

set(OSTREL_DATA_OUT ${CMAKE_CURRENT_BINARY_DIR}/data)
configure_file(data/org.ostrel.ostrel.metainfo.xml.in
               ${OSTREL_DATA_OUT}/org.ostrel.ostrel.metainfo.xml @ONLY)

# Debian wants manual pages and the changelog compressed, without the name
# and time stamp gzip would otherwise store.
set(OSTREL_COMPRESSED)
foreach(page ostrel ostrel-ftp)
  configure_file(docs/man/${page}.1.in ${OSTREL_DATA_OUT}/${page}.1 @ONLY)
  list(APPEND OSTREL_COMPRESSED ${OSTREL_DATA_OUT}/${page}.1)
endforeach()
configure_file(packaging/changelog ${OSTREL_DATA_OUT}/changelog COPYONLY)
list(APPEND OSTREL_COMPRESSED ${OSTREL_DATA_OUT}/changelog)
set(OSTREL_GZ_FILES)
foreach(plain ${OSTREL_COMPRESSED})
  add_custom_command(OUTPUT ${plain}.gz
                     COMMAND sh -c "gzip -9n -c \"$0\" > \"$0.gz\"" ${plain}
                     DEPENDS ${plain} VERBATIM)
  list(APPEND OSTREL_GZ_FILES ${plain}.gz)
endforeach()
add_custom_target(ostrel_docs ALL DEPENDS ${OSTREL_GZ_FILES})
# ostrel-gui is described on ostrel's page.
file(CREATE_LINK ostrel.1.gz ${OSTREL_DATA_OUT}/ostrel-gui.1.gz SYMBOLIC)

install(FILES data/ostrel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${OSTREL_DATA_OUT}/org.ostrel.ostrel.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/icons/ostrel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES data/icons/hicolor/${size}x${size}/apps/ostrel.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${OSTREL_DATA_OUT}/ostrel.1.gz ${OSTREL_DATA_OUT}/ostrel-ftp.1.gz
              ${OSTREL_DATA_OUT}/ostrel-gui.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES docs/Lanshare.txt packaging/copyright ${OSTREL_DATA_OUT}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ostrel)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ostrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "FTP sites with named upload and download jobs")
set(CPACK_PACKAGE_DESCRIPTION
    "Ostrel keeps a catalogue of FTP sites and, under each, named upload and
download jobs in one INI file. It writes each job's script and runs it
through a command-line FTP client (tnftp, ftp or inetutils-ftp), from its
window or unattended from cron or a systemd timer, where a failed
connection, login or transfer shows in the exit status.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Ostrel developers <ostrel@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps adds the libraries the programs link (Qt 6, the C++ runtime).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Jobs need an FTP client; the window needs Qt's platform plugins, which no
# program links directly.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "tnftp | ftp | inetutils-ftp, qt6-qpa-plugins")
# Runs started from the window show in a terminal window; encrypted transfers
# (ftpes://, ftps://, sftp:// addresses) run with lftp, SFTP through ssh; on a
# Wayland session the window opens without XWayland through Qt's Wayland plugin.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "x-terminal-emulator | xterm, lftp, openssh-client, qt6-wayland")
# The sample jobs of a new store open files and print.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xdg-utils, cups-client")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
