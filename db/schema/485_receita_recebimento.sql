/* The day a receipt came in (RECEIT.DTREC), which the royalties statement
   of deliberation 285 reads for the amounts received in the period; DTLAN
   stays the day it was entered. Added only when missing. */
EXECUTE PROCEDURE KVO_ADICIONA_COLUNA ('RECEIT', 'DTREC', 'DATE');
COMMIT;
