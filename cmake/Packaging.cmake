# Installs the programs, their manuals and a user's README, each as its platform expects;
# cpack makes the packages: a .deb and a .tar.gz on Linux, a .zip on Windows.
set(CMAKE_INSTALL_DOCDIR share/doc/transposition-search CACHE PATH "Documents")
include(GNUInstallDirs)

set(Programs transposition-search)
if(TARGET transposition-explore)
  list(APPEND Programs transposition-explore)
endif()
foreach(Program IN LISTS Programs)
  # The manual page carries the project's version.
  configure_file(man/${Program}.1.in man/${Program}.1 @ONLY)
endforeach()
list(TRANSFORM Programs APPEND .1 OUTPUT_VARIABLE Pages)
list(TRANSFORM Pages PREPEND ${PROJECT_BINARY_DIR}/man/)

# The web page in one file: both programs in a browser, with nothing installed. The web
# preset builds it with its own toolchain (clang for WebAssembly, Node), which this build may
# not have, so it is named here rather than built. The READMEs speak of it only in a package
# that holds it.
set(TS_WEB_PAGE "" CACHE FILEPATH
    "The page in one file, from the web preset (build/web/transposition-search.html), to put in the packages")
set(PageSection "")
set(PageListing "")
set(PageNote "")
if(TS_WEB_PAGE)
  if(NOT EXISTS ${TS_WEB_PAGE})
    message(FATAL_ERROR "TS_WEB_PAGE names ${TS_WEB_PAGE}, which does not exist: build the web "
                        "preset first (cmake --preset web && cmake --build --preset web)")
  endif()
  # Whatever file is named goes into the packages under the page's name, where a student
  # double-clicks it; anything but the page would open there as garbage.
  file(READ ${TS_WEB_PAGE} PageStart LIMIT 64)
  string(TOLOWER "${PageStart}" PageStart)
  if(NOT PageStart MATCHES "^<!doctype html>")
    message(FATAL_ERROR "TS_WEB_PAGE names ${TS_WEB_PAGE}, which is not the web page: name "
                        "build/web/transposition-search.html, as the web preset builds it")
  endif()
  set(PageSection [[

transposition-search.html
-------------------------
The easiest way to start needs no install: open transposition-search.html by
double-clicking it. It opens in your web browser (Edge, Chrome, Firefox or another) and
holds everything: the program, with the table drawn large beside it (type a number and
press Enter, as described below), and the explorer under it, which draws its charts
right there. It needs no internet connection, and it is one file: copy it to a USB stick
or to another computer and it works there too.
]])
  set(PageListing "\ntransposition-search.html    the program and the explorer in a web page")
  set(PageNote [[

**In a web browser**, both programs are also in one page, `transposition-search.html`,
which opens from disk, needs no connection and installs nothing. It is in
`share/transposition-search/` wherever the package was installed:
`/usr/share/transposition-search/` from the `.deb`. Open it in any browser, or copy it to a
machine where nothing can be installed.
]])
else()
  message(STATUS "The web page is left out of the packages: TS_WEB_PAGE is not set (build the "
                 "web preset first, then pass -DTS_WEB_PAGE=build/web/transposition-search.html)")
endif()

if(WIN32)
  # A folder a student unpacks and double-clicks in: the programs at the top, documents in
  # Windows' line ends, the manuals as plain text.
  install(TARGETS ${Programs} RUNTIME DESTINATION .)
  if(TS_WEB_PAGE)
    install(FILES ${TS_WEB_PAGE} DESTINATION . RENAME transposition-search.html)
  endif()
  # NEWLINE_STYLE ends the template's lines, not those inside what it puts in them.
  string(REPLACE "\n" "\r\n" PageSection "${PageSection}")
  string(REPLACE "\n" "\r\n" PageListing "${PageListing}")
  configure_file(packaging/windows/README.txt README.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(LICENSE LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  find_program(GROFF groff REQUIRED) # Debian: groff-base
  set(Manuals)
  foreach(Page IN LISTS Pages)
    get_filename_component(Program ${Page} NAME_WE)
    add_custom_command(
      OUTPUT ${Program}.txt
      COMMAND ${CMAKE_COMMAND} -DGROFF=${GROFF} -DPAGE=${Page}
              -DTEXT=${PROJECT_BINARY_DIR}/${Program}.txt -P ${PROJECT_SOURCE_DIR}/cmake/ManualAsText.cmake
      DEPENDS ${Page} ${PROJECT_SOURCE_DIR}/cmake/ManualAsText.cmake)
    list(APPEND Manuals ${PROJECT_BINARY_DIR}/${Program}.txt)
  endforeach()
  add_custom_target(manuals ALL DEPENDS ${Manuals})
  install(FILES ${PROJECT_BINARY_DIR}/README.txt ${PROJECT_BINARY_DIR}/LICENSE.txt ${Manuals}
          DESTINATION .)
else()
  install(TARGETS ${Programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # As Debian's policy has them: manual pages and the changelog compressed without a time
  # stamp, so that the package is the same however often it is built; the licence in a
  # machine-readable copyright file.
  set(Compressed)
  foreach(Source IN LISTS Pages ITEMS ${PROJECT_SOURCE_DIR}/packaging/changelog)
    get_filename_component(Name ${Source} NAME)
    add_custom_command(
      OUTPUT compressed/${Name}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory compressed
      COMMAND ${CMAKE_COMMAND} -E copy ${Source} compressed/${Name}
      COMMAND gzip -n -9 -f compressed/${Name}
      DEPENDS ${Source})
    list(APPEND Compressed ${PROJECT_BINARY_DIR}/compressed/${Name}.gz)
  endforeach()
  add_custom_target(compressed-documents ALL DEPENDS ${Compressed})
  list(POP_BACK Compressed Changelog)
  install(FILES ${Compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  configure_file(packaging/README.md README.md @ONLY)
  install(FILES ${Changelog} packaging/copyright ${PROJECT_BINARY_DIR}/README.md
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # The page is the programs themselves, for a browser, not a document about them: under
  # the package's own data folder, which a system that leaves out /usr/share/doc (dpkg's
  # path-exclude, as in minimal images) still installs.
  if(TS_WEB_PAGE)
    install(FILES ${TS_WEB_PAGE} DESTINATION ${CMAKE_INSTALL_DATADIR}/transposition-search
            RENAME transposition-search.html)
  endif()
endif()

set(CPACK_PACKAGE_NAME transposition-search)
set(CPACK_PACKAGE_VENDOR "The transposition-search developers")
set(CPACK_PACKAGE_CONTACT "The transposition-search developers <developers@transposition-search.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Wrapped as a package's description is shown: at most 80 columns.
set(CPACK_PACKAGE_DESCRIPTION [[
transposition-search is an interactive console program for learning how a
self-organizing table organizes itself. It shows a table of eleven numbers,
searches each number typed from the front, tells where it stood, and moves a
number it found one place toward the front (the transposition rule), so that
numbers searched often drift forward.
.
transposition-explore measures and plots where that rule and its rivals
(move-to-front, frequency count, the static orders) lead, with exact values
beside the simulated ones.]])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/packaging/README.md)
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_GENERATOR DEB TGZ)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
