; LPTSEND's lines and phases against the receiver's (src/lptrecv/port.h).
; The cable (atari/lptsend/hardware/port.inc) takes port A's bits 0-1 (PAPER
; OUT, ACK) five places up, to the PC's status bits 5-6, and its bits 2-3
; (ERROR, SELECT) one place up, to status bits 3-4.

        .include "pc_constants.inc"
        .include "lptsend.inc"

GROUP_TO_STATUS = 5
PHASE_TO_STATUS = 1

        .assert GROUP_LINES << GROUP_TO_STATUS = PC_GROUP_MASK, error, "GROUP_LINES"
        .assert GROUP_TO_STATUS = PC_GROUP_SHIFT, error, "the group's place"
        .assert (ERROR_LINE | SELECT_LINE) << PHASE_TO_STATUS = PC_PHASE_MASK, error, "the phase lines"
        .assert DATA_PHASE << PHASE_TO_STATUS = PC_DATA_PHASE, error, "DATA_PHASE"
        .assert END_PHASE << PHASE_TO_STATUS = PC_END_PHASE, error, "END_PHASE"
        .assert ANSWER_PHASE << PHASE_TO_STATUS = PC_ANSWER_PHASE, error, "ANSWER_PHASE"
        .assert (DATA_PHASE | END_PHASE | ANSWER_PHASE) & GROUP_LINES = 0, error, "a phase on a group line"
