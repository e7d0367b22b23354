; The first byte after a program: free memory starts here.

        .export program_end

        .segment "END"
program_end:
