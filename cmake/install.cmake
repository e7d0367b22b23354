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
# and the zip for Windows (`cpack -G ZIP`), atari-pc-suite-VERSION-win64.zip,
# which holds one folder of that name:
#
#   *.exe                         the Windows programs (build/win/)
#   dos/                          the DOS programs and dos-floppy.img
#   atari/                        the ATARI programs
#   README.txt, LICENSE.txt       README.md and LICENSE with CR LF line ends
#
# The zip's files are the install's component "windows", which a plain
# install leaves out.
#
# Every list comes from the programs the build declares (suite_program,
# suite_atari_program), so a new program is installed, packaged and put on
# the floppy without an edit here; only its manual page has to be written
# (tests/install fails without it).
#
# Every date inside the packages is the time of the commit being built
# (cmake/source_date.cmake): the changelog's, and the times of the files in
# the archives, which CPack takes from SOURCE_DATE_EPOCH
# (cmake/cpack_options.cmake.in sets it). So two builds of one commit make
# the same .deb and .zip, byte for byte (scripts/package.sh checks it).

include(GNUInstallDirs)

set(SUITE_PACKAGE_NAME atari-pc-suite)
set(SUITE_DATA_DIR ${CMAKE_INSTALL_DATAROOTDIR}/${SUITE_PACKAGE_NAME})
set(SUITE_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${SUITE_PACKAGE_NAME})

include(${PROJECT_SOURCE_DIR}/cmake/source_date.cmake)

suite_programs(SUITE_HOST_PROGRAMS SUITE_DOS_PROGRAMS SUITE_WIN_PROGRAMS)
set(SUITE_PACKAGE_MAINTAINER "ATARI PC suite maintainers <maintainers@atari-pc-suite.invalid>"
    CACHE STRING "The packages' maintainer, as Name <address>")
set(SUITE_PACKAGE_TEXTS ${CMAKE_BINARY_DIR}/package)
set(SUITE_SOURCE_DATE_FILE ${SUITE_PACKAGE_TEXTS}/source-date-epoch)
suite_source_date_file(${SUITE_SOURCE_DATE_FILE})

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
set(package_texts ${PROJECT_SOURCE_DIR}/cmake/package_texts.cmake)
set(changelog ${SUITE_PACKAGE_TEXTS}/changelog)
add_custom_command(
    OUTPUT ${changelog}.gz
    COMMAND ${CMAKE_COMMAND} -DKIND=changelog -DTEMPLATE=${PROJECT_SOURCE_DIR}/packaging/changelog.in
            -DDATE_FILE=${SUITE_SOURCE_DATE_FILE} -DVERSION=${PROJECT_VERSION}
            "-DMAINTAINER=${SUITE_PACKAGE_MAINTAINER}" -DOUTPUT=${changelog} -P ${package_texts}
    COMMAND ${SUITE_GZIP} -9nf ${changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog.in ${SUITE_SOURCE_DATE_FILE} ${package_texts}
    VERBATIM)
# README and licence for Windows.
set(windows_texts "")
foreach(text README.md LICENSE)
    get_filename_component(stem ${text} NAME_WE)
    set(output ${SUITE_PACKAGE_TEXTS}/${stem}.txt)
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DKIND=crlf -DINPUT=${PROJECT_SOURCE_DIR}/${text}
                -DOUTPUT=${output} -P ${package_texts}
        DEPENDS ${PROJECT_SOURCE_DIR}/${text} ${package_texts}
        VERBATIM)
    list(APPEND windows_texts ${output})
endforeach()
add_custom_target(suite_documents ALL DEPENDS ${manual_pages} ${changelog}.gz ${windows_texts})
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

# The zip for Windows.
if(SUITE_WIN)
    set(windows_files "")
    foreach(program ${SUITE_WIN_PROGRAMS})
        list(APPEND windows_files ${SUITE_WIN_OUTPUT_DIR}/${program}.exe)
    endforeach()
    install(PROGRAMS ${windows_files} DESTINATION . COMPONENT windows EXCLUDE_FROM_ALL)
    install(FILES ${windows_texts} DESTINATION . COMPONENT windows EXCLUDE_FROM_ALL)
    if(SUITE_DOS)
        install(FILES ${dos_files} ${SUITE_DOS_FLOPPY} DESTINATION dos
                COMPONENT windows EXCLUDE_FROM_ALL)
    endif()
    if(atari_files)
        install(FILES ${atari_files} DESTINATION atari COMPONENT windows EXCLUDE_FROM_ALL)
    endif()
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
    "DIG), and snd2smp makes them of any recording (WAV, FLAC, Ogg Vorbis),\n"
    "resampled and levelled for four bits; 256-colour BMP pictures become\n"
    "four-colour GFX pictures, and\n"
    "photographs (PNG, JPEG, BMP) GFX pictures in the Atari's own colours; text\n"
    "line ends and binary files become the Atari's or assembler source, lptrecv\n"
    "receives what the Atari sends through a cable into the parallel port,\n"
    "pictures and sounds become files the Atari runs by itself, and atrdisk\n"
    "puts files onto ATR disk images of DOS 2.0S and DOS 2.5 and takes them\n"
    "off again. The same programs for MS-DOS, a floppy image of them and the\n"
    "Atari's own programs are in /usr/share/atari-pc-suite.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SUITE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# What differs between the generators (the zip's name, its files), and the
# time of the commit for every date in the archives.
set(SUITE_WIN_PACKAGE_NAME ${SUITE_PACKAGE_NAME}-${PROJECT_VERSION}-win64)
configure_file(${PROJECT_SOURCE_DIR}/cmake/cpack_options.cmake.in
               ${SUITE_PACKAGE_TEXTS}/cpack_options.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${SUITE_PACKAGE_TEXTS}/cpack_options.cmake)
include(CPack)
