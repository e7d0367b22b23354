# Fails unless the memory the PC programs say GFXSHOW has for a picture
# (PC_GFXSHOW_FREE_BYTES of pc_constants.inc) is what GFXSHOW's link leaves
# it: picture_top_64k - program_end in its ld65 label file.
#
#   cmake -DCONSTANTS=<pc_constants.inc> -DLABELS=<GFXSHOW.labels> -P gfxshow_memory.cmake

function(label_value name out)
    file(STRINGS ${LABELS} lines REGEX "^al [0-9A-Fa-f]+ \\.${name}$")
    if(NOT lines MATCHES "^al ([0-9A-Fa-f]+) ")
        message(FATAL_ERROR "${LABELS}: no label ${name}")
    endif()
    math(EXPR value "0x${CMAKE_MATCH_1}")
    set(${out} ${value} PARENT_SCOPE)
endfunction()

label_value(program_end program_end)
label_value(picture_top_64k picture_top)
math(EXPR linked "${picture_top} - ${program_end}")

file(STRINGS ${CONSTANTS} said REGEX "^PC_GFXSHOW_FREE_BYTES = ")
if(NOT said MATCHES "= ([0-9]+)$")
    message(FATAL_ERROR "${CONSTANTS}: no PC_GFXSHOW_FREE_BYTES")
endif()
if(NOT CMAKE_MATCH_1 EQUAL linked)
    message(FATAL_ERROR "The PC programs say GFXSHOW has ${CMAKE_MATCH_1} bytes for a picture; "
                        "its link leaves ${linked} (picture_top_64k - program_end)")
endif()
