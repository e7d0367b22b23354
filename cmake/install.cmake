# What `cmake --install` puts under the prefix, and the Debian package that
# CPack makes of the same (`cpack -G DEB` in the build folder):
#
#   bin/                          the Linux programs
#   share/man/man1/               a manual page for each, from man/<program>.1
#   share/atari-pc-suite/dos/     the DOS programs (build/dos/)
#   share/atari-pc-suite/         dos-floppy.img, a 1.44 MB floppy of them
#   share/atari-pc-suite/atari/   the ATARI programs (build/atari/*.XEX)
#   share/doc/atari-pc-suite/     README.md, copyright, changelog.gz
#
# Every list comes from the programs the build declares (suite_program,
# suite_atari_program), so a new program is installed, packaged and put on
# the floppy without an edit here; only its manual page has to be written
# (tests/install fails without it).

include(GNUInstallDirs)

set(SUITE_PACKAGE_NAME atari-pc-suite)
set(SUITE_DATA_DIR ${CMAKE_INSTALL_DATAROOTDIR}/${SUITE_PACKAGE_NAME})
set(SUITE_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${SUITE_PACKAGE_NAME})

suite_programs(SUITE_HOST_PROGRAMS SUITE_DOS_PROGRAMS)

install(TARGETS ${SUITE_HOST_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages, compressed as Debian keeps them (gzip -9n: no name or time
# inside, so the same page gives the same bytes).
find_program(SUITE_GZIP NAMES gzip REQUIRED)
set(manual_pages "")
foreach(program ${SUITE_HOST_PROGRAMS})
    set(source ${PROJECT_SOURCE_DIR}/man/${program}.1)
    if(NOT EXISTS ${source})
        # The program is built and installed all the same; the tests of the
        # install fail until its page is written.
        message(WARNING "man/${program}.1 is missing: every program of the suite has a manual page")
        continue()
    endif()
    set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
    add_custom_command(
        OUTPUT ${page}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${page}
        COMMAND ${SUITE_GZIP} -9nf ${page}
        DEPENDS ${source}
        VERBATIM)
    list(APPEND manual_pages ${page}.gz)
endforeach()
set(changelog ${CMAKE_BINARY_DIR}/package/changelog)
add_custom_command(
    OUTPUT ${changelog}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/changelog ${changelog}
    COMMAND ${SUITE_GZIP} -9nf ${changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
    VERBATIM)
add_custom_target(suite_documents ALL DEPENDS ${manual_pages} ${changelog}.gz)
install(FILES ${manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md packaging/copyright ${changelog}.gz DESTINATION ${SUITE_DOC_DIR})

if(SUITE_DOS)
    set(dos_files "")
    foreach(file ${SUITE_DOS_PROGRAMS})
        list(APPEND dos_files ${SUITE_DOS_OUTPUT_DIR}/${file})
    endforeach()
    install(FILES ${dos_files} DESTINATION ${SUITE_DATA_DIR}/dos)
    install(FILES ${SUITE_DOS_FLOPPY} DESTINATION ${SUITE_DATA_DIR})
endif()

get_property(atari_files GLOBAL PROPERTY SUITE_ATARI_PROGRAM_FILES)
if(atari_files)
    install(FILES ${atari_files} DESTINATION ${SUITE_DATA_DIR}/atari)
endif()

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${SUITE_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "PC tools for developing software for the Atari 8-bit computers")
set(CPACK_PACKAGE_DESCRIPTION
    "Small programs that carry sound, pictures, text and data between a PC and\n"
    "an Atari 8-bit computer: WAV recordings become packed 4-bit samples (SMP,\n"
    "DIG), 256-colour BMP pictures become four-colour GFX pictures, and\n"
    "photographs (PNG, JPEG, BMP) GFX pictures in the Atari's own colours; text line\n"
    "ends and binary files become the Atari's or assembler source, and\n"
    "lptrecv receives what the Atari sends through a cable into the parallel\n"
    "port. The same programs for MS-DOS, a floppy image of them and the\n"
    "Atari's own programs are in /usr/share/atari-pc-suite.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(SUITE_PACKAGE_MAINTAINER "ATARI PC suite maintainers <maintainers@atari-pc-suite.invalid>"
    CACHE STRING "The Debian package's maintainer, as Name <address>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SUITE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
