# What `make install` and the Debian package put in place. Both have the
# program in bin, its data in share/printwarden (found through
# ../share/printwarden beside the program), the bash completion, the manual
# page and the licence; the package has its own gzipped manual page, changelog and
# copyright file, made here.
include(GNUInstallDirs)
set(DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/printwarden)
install(TARGETS printwarden RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${DATA_FILES} ${CARDS_DAT} DESTINATION ${CMAKE_INSTALL_DATADIR}/printwarden)
install(FILES README.md DESTINATION ${DOC_DIR})
install(FILES completion/printwarden DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

if(NOT PRINTWARDEN_PACKAGE)
  install(FILES man/printwarden.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES LICENSE DESTINATION ${DOC_DIR})
  return()
endif()

# The package's version is its changelog's.
file(STRINGS packaging/changelog first_entry LIMIT_COUNT 1)
if(NOT first_entry MATCHES "^printwarden \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog: the first entry is not version ${PROJECT_VERSION}: ${first_entry}")
endif()

set(PACKAGE_DOCS ${CMAKE_BINARY_DIR}/package-docs)
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${PACKAGE_DOCS}/printwarden.1.gz ${PACKAGE_DOCS}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PACKAGE_DOCS}
  COMMAND ${GZIP} -9n -c ${CMAKE_SOURCE_DIR}/man/printwarden.1 > ${PACKAGE_DOCS}/printwarden.1.gz
  COMMAND ${GZIP} -9n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${PACKAGE_DOCS}/changelog.gz
  DEPENDS man/printwarden.1 packaging/changelog
  COMMENT "Compressing the manual page and the changelog")
add_custom_command(OUTPUT ${PACKAGE_DOCS}/copyright
  COMMAND ${CMAKE_COMMAND} -DLICENSE=${CMAKE_SOURCE_DIR}/LICENSE -DOUT=${PACKAGE_DOCS}/copyright
          -P ${CMAKE_SOURCE_DIR}/packaging/make_copyright.cmake
  DEPENDS LICENSE packaging/make_copyright.cmake
  COMMENT "Making the copyright file from LICENSE")
add_custom_target(package_docs ALL
  DEPENDS ${PACKAGE_DOCS}/printwarden.1.gz ${PACKAGE_DOCS}/changelog.gz ${PACKAGE_DOCS}/copyright)
install(FILES ${PACKAGE_DOCS}/printwarden.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PACKAGE_DOCS}/changelog.gz ${PACKAGE_DOCS}/copyright DESTINATION ${DOC_DIR})
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME printwarden)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME printwarden)
set(CPACK_PACKAGE_CONTACT "PrintWarden developers <printwarden@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text-mode configuration utility for the ORV 5230 laser printer")
set(CPACK_PACKAGE_DESCRIPTION
"PrintWarden drives the ORV 5230 desktop laser printer and its four
emulation modes (KELM, HP PCL, a Plotter mode with HP-GL style
instructions, and PostScript) from full-screen menus in any terminal of
at least 80 by 23 cells, instead of typed escape sequences.

It switches modes, resets the printer, sends the commands of four command
menus and of a command file of the user's own, sets copies, spacing,
margins, paper, power-on defaults and PostScript parameters, downloads,
selects and deletes soft fonts, and prints files. Everything it does ends
as bytes written to a printer device, a network printer, a CUPS print
queue or an output file. Command-line actions (modeswitch, print, send,
rows, download, downloaded, redownload, ports, forget, explain) draw
nothing and serve scripts; -p chooses the port of one run, -n says what
an action would send instead of sending it.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The run-time libraries (libc, ncursesw, tinfo) are read from
# the program by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded only when a print queue is used, which dpkg-shlibdeps cannot see.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ${PRINTWARDEN_CUPS_PACKAGE})
set(CPACK_STRIP_FILES ON)
include(CPack)
