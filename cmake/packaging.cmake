# The Debian package: cpack -G DEB in the build folder. Its dependencies come
# from the shared libraries the programs link (dpkg-shlibdeps, in dpkg-dev).
set(CPACK_PACKAGE_NAME korvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "korvel developers <korvel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "SAT and reachability problems solved with BDDs")
set(CPACK_PACKAGE_DESCRIPTION
  "korvel reads one problem of propositional logic and solves it with binary
decision diagrams: SAT problems with the exact number of models and one
model, reachability problems of transition systems with a shortest path.
korvel-cnf converts DIMACS CNF files into korvel's problem format.")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
