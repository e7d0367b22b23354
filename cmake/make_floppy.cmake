# Makes the DOS floppy (see suite_dos_floppy in cmake/dos.cmake):
#   cmake -DIMAGE=<image> -DREADME=<README.TXT source, UTF-8 with LF>
#         -DTEXT=<README.TXT as DOS reads it> -DPROGRAMS=<file,file,...>
#         -DICONV=... -DMFORMAT=... -DMCOPY=... -DDATE_FILE=<file>
#         -P make_floppy.cmake
# DATE_FILE holds the time of the commit being built (source_date.cmake),
# which every entry of the floppy gets.
include(${CMAKE_CURRENT_LIST_DIR}/source_date.cmake)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        list(JOIN ARGN " " command)
        message(FATAL_ERROR "${command}: ${result}")
    endif()
endfunction()

# README.TXT: CR LF line ends, then the letters in code page 852 (iconv
# refuses a character that code page 852 does not have).
file(READ ${README} text)
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${TEXT}.crlf "${text}")
run(${ICONV} -f UTF-8 -t CP852 ${TEXT}.crlf OUTPUT_FILE ${TEXT})
file(REMOVE ${TEXT}.crlf)

# A fresh 1.44 MB FAT12 image with a fixed serial number, the files under
# their 8.3 names only (no long-name entries), the volume label and every
# file with the commit's time (mtools takes it from SOURCE_DATE_EPOCH).
string(REPLACE "," ";" programs "${PROGRAMS}")
suite_read_source_date(${DATE_FILE} epoch)
file(REMOVE ${IMAGE})
run(${CMAKE_COMMAND} -E env MTOOLS_SKIP_CHECK=1 SOURCE_DATE_EPOCH=${epoch}
    ${MFORMAT} -i ${IMAGE} -C -f 1440 -N 41505353 -v ATARIPC ::)
run(${CMAKE_COMMAND} -E env MTOOLS_NO_VFAT=1 MTOOLS_SKIP_CHECK=1 SOURCE_DATE_EPOCH=${epoch}
    ${MCOPY} -i ${IMAGE} ${programs} ${TEXT} ::/)
