; Title screen texts
title   db 'SPACE TRADER'

        ; the prompt under the title
prompt  db 'PRESS START TO BEGIN THE GAME, OR SELECT TO CHOOSE THE LEVEL'
level	db 1
