/* The annual budget law in the budget parameters (the law of the decrees
   the budget-law statements list). */
INSERT INTO PARAMORC (CODIGO, LEI, DTLEI) VALUES (1, '1.300/2025', '2025-12-20');
COMMIT;
