# Installing and packaging. `cmake --install <build> --prefix <prefix>` puts
#   bin/tavrix, bin/tavrix-sql                     the programs
#   lib/tavrix/libtavrix_sqlite.so                 the SQLite extension, for other SQLite tools
#   share/tavrix/tavrix.hlp, demo.mdb, tavrix.mdb  what the program reads, never writes
#   share/applications/tavrix.desktop              the desktop entry
#   share/icons/hicolor/scalable/apps/tavrix.svg   its icon
# The program finds share/tavrix as ../share/tavrix from its own folder (src/shared/DataFolders.h),
# so both places are fixed here rather than taken from GNUInstallDirs. The settings database
# installed is the one with no last database; the program's first start copies it and the
# demo database into the user's data folder and points it at that copy of the demo.
install(TARGETS tavrix tavrix-sql RUNTIME DESTINATION bin)
install(TARGETS tavrix_sqlite LIBRARY DESTINATION lib/tavrix)
install(FILES ${CMAKE_BINARY_DIR}/bin/tavrix.hlp ${CMAKE_BINARY_DIR}/bin/demo.mdb
              ${CMAKE_BINARY_DIR}/testdata/tavrix.mdb
        DESTINATION share/tavrix)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/tavrix.desktop DESTINATION share/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/tavrix.svg DESTINATION share/icons/hicolor/scalable/apps)

# `cpack -G DEB` in the build tree makes the Debian package tavrix_<version>_<arch>.deb.
set(CPACK_PACKAGE_NAME tavrix)
set(CPACK_PACKAGE_VENDOR "Tavrix developers")
set(CPACK_PACKAGE_CONTACT "Tavrix developers <maintainers@tavrix.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Workbench for developing and testing stored queries in the Jet SQL dialect")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION database)
# The libraries come from dpkg-shlibdeps where it is there (dpkg-dev); Qt's platform plugins
# are loaded at run time, so no linker dependency names them.
find_program(TAVRIX_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TAVRIX_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libqt6widgets6, libqt6printsupport6, libqt6gui6, qt6-qpa-plugins, libsqlite3-0, libmdb3, libpq5")
endif()
include(CPack)
