# Installs the programs, their manual pages and documents; cpack makes the packages:
# a .deb and a .tar.gz on Linux, a .zip on Windows.
set(CMAKE_INSTALL_DOCDIR share/doc/transposition-search CACHE PATH "Documents")
include(GNUInstallDirs)

set(Programs transposition-search)
if(TARGET transposition-explore)
  list(APPEND Programs transposition-explore)
endif()
foreach(Program IN LISTS Programs)
  install(TARGETS ${Program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The manual page carries the project's version.
  configure_file(man/${Program}.1.in man/${Program}.1 @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/man/${Program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME transposition-search)
set(CPACK_PACKAGE_VENDOR "The transposition-search developers")
set(CPACK_PACKAGE_CONTACT "The transposition-search developers <developers@transposition-search.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "An interactive console program that searches a table of eleven numbers and moves each \
number found one place toward the front, with transposition-explore, which measures and \
plots where that rule and its rivals lead.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB TGZ)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
