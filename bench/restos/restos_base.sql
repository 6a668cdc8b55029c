/* Turns the big city of bench/generator into one with carried-over
   commitments: the copied sheets become "3211" sheets (half of them
   extra-budgetary, processed and not processed), two thirds of the 30,000
   commitments move to 2024 and 2025 (a third of them liquidated before
   2026, a seventh with sub-commitments), and the payments name the detail
   of their bank account. */
UPDATE DESDIS SET EXTRA = IIF(MOD(FICHA, 2) = 0, 'S', 'N'), BALCO = '321110000',
  RPROC = IIF(MOD(FICHA, 4) < 2, 'S', 'N'), TIPO = 'RP' WHERE FICHA >= 1000;
UPDATE DESPES SET DATAE = DATEADD(-1 - MOD(PKEMP, 2) YEAR TO DATAE), SUBEM = IIF(MOD(PKEMP, 7) = 0, 1, 0),
  FRG = '01' WHERE PKEMP >= 100000 AND PKEMP < 400000 AND MOD(PKEMP, 3) <> 0;
UPDATE DESSUB SET DATAE = DATEADD(-1 YEAR TO DATAE) WHERE PKEMP >= 100000 AND MOD(PKEMP, 3) = 1;
UPDATE RATEIO_PAGAMENTO SET CONTAD = 1 WHERE REG >= 1000000;
COMMIT;
