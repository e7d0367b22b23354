# The time every date inside a package is given: that of the commit being
# built, so that two builds of one commit make the same bytes. As
# reproducible builds expect, SOURCE_DATE_EPOCH gives it when it is set;
# else it is the commit's time from git (a tree that is no git checkout
# takes the time of its CMakeLists.txt).
#
# As a script (cmake -DSOURCE_DIR=<tree> -DEPOCH_OUTPUT=<file> -P
# source_date.cmake) it writes the time, in seconds since 1970, into
# <file>, changing the file only
# when the time changed, so that what is made from it is made again only
# then. Included, suite_source_date_file(<file>) adds the target
# suite_source_date that does so at every build, and suite_read_source_date()
# reads such a file.

function(suite_source_date source_dir variable)
    if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
        set(epoch "$ENV{SOURCE_DATE_EPOCH}")
    else()
        execute_process(COMMAND git -C ${source_dir} log -1 --format=%ct
                        OUTPUT_VARIABLE epoch RESULT_VARIABLE result
                        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(NOT result EQUAL 0 OR epoch STREQUAL "")
            file(TIMESTAMP ${source_dir}/CMakeLists.txt epoch "%s" UTC)
        endif()
    endif()
    if(NOT epoch MATCHES "^[0-9]+$")
        message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: ${epoch}")
    endif()
    set(${variable} ${epoch} PARENT_SCOPE)
endfunction()

function(suite_read_source_date file variable)
    file(READ ${file} epoch)
    string(STRIP "${epoch}" epoch)
    set(${variable} ${epoch} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND EPOCH_OUTPUT)
    suite_source_date(${SOURCE_DIR} epoch)
    set(old "")
    if(EXISTS ${EPOCH_OUTPUT})
        file(READ ${EPOCH_OUTPUT} old)
    endif()
    if(NOT old STREQUAL "${epoch}\n")
        file(WRITE ${EPOCH_OUTPUT} "${epoch}\n")
    endif()
    return()
endif()

function(suite_source_date_file file)
    add_custom_target(suite_source_date ALL
        COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DEPOCH_OUTPUT=${file}
                -P ${PROJECT_SOURCE_DIR}/cmake/source_date.cmake
        BYPRODUCTS ${file}
        COMMENT "The time of the commit being built"
        VERBATIM)
endfunction()
