# The Debian package: cpack -G DEB in the build folder. Its dependencies come
# from the shared libraries the programs link (dpkg-shlibdeps, in dpkg-dev).
set(CPACK_PACKAGE_NAME korvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The project has no mail domain of its own yet: the address is in the
# reserved .invalid domain, so that no mail goes astray; a packager sets a
# real one with -DKORVEL_MAINTAINER=...
set(KORVEL_MAINTAINER "The korvel developers <korvel-devel@korvel.invalid>" CACHE STRING
  "The Debian package's maintainer: name <address>")
set(CPACK_PACKAGE_CONTACT "${KORVEL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "SAT and reachability problems solved with BDDs")
set(CPACK_PACKAGE_DESCRIPTION
  "korvel reads one problem of propositional logic and solves it with binary
decision diagrams: SAT problems with the exact number of models and one
model, reachability problems of transition systems with a shortest path.
korvel-cnf converts DIMACS CNF files into korvel's problem format,
korvel-aig AIGER circuits into reachability problems.")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

# What Debian wants beside the programs in /usr/share/doc/korvel: the
# licence as copyright (with BuDDy's notice, which binaries that carry
# BuDDy must reproduce) and the package's changelog, compressed.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE KORVEL_LICENSE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
configure_file(cmake/debian/copyright.in debian/copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
configure_file(cmake/debian/changelog debian/changelog @ONLY)
find_program(GZIP_PROGRAM gzip)
if(GZIP_PROGRAM)
  add_custom_command(OUTPUT debian/changelog.gz
    COMMAND ${GZIP_PROGRAM} -9 -n -c debian/changelog > debian/changelog.gz
    DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog
    COMMENT "Compressing the package's changelog")
  add_custom_target(package_changelog ALL DEPENDS debian/changelog.gz)
  install(FILES ${PROJECT_BINARY_DIR}/debian/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
  install(FILES ${PROJECT_BINARY_DIR}/debian/changelog DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
