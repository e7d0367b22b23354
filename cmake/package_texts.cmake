# The texts of the packages that are made at build time:
#
#   cmake -DKIND=changelog -DTEMPLATE=<changelog.in> -DDATE_FILE=<file>
#         -DVERSION=<version> -DMAINTAINER=<Name <address>> -DOUTPUT=<file>
#   cmake -DKIND=crlf -DINPUT=<text> -DOUTPUT=<file>
#
# changelog: the Debian changelog with the suite's version, the maintainer
# and the date of the commit being built (source_date.cmake) in the form
# Debian's changelogs take. crlf: a text for Windows, its line ends CR LF.
include(${CMAKE_CURRENT_LIST_DIR}/source_date.cmake)

if(KIND STREQUAL changelog)
    suite_read_source_date(${DATE_FILE} epoch)
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
    string(TIMESTAMP SUITE_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
    set(SUITE_VERSION ${VERSION})
    set(SUITE_PACKAGE_MAINTAINER ${MAINTAINER})
    configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
elseif(KIND STREQUAL crlf)
    file(READ ${INPUT} text)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${OUTPUT}.new "${text}")
    file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
    file(REMOVE ${OUTPUT}.new)
else()
    message(FATAL_ERROR "package_texts.cmake: KIND is changelog or crlf")
endif()
