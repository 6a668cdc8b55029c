/* A big city's exercise 2026 on top of the demo database: a chart of 5,000
   accounts, 1,800 expense fichas (and their approved budget), 2,000
   suppliers, 30,000 commitments, 60,000 liquidations, 60,000 payments and
   300,000 journal lines spread over the twelve months and the three
   entities. Every block inserts in bulk inside the engine; run it with
   isql (each block is followed by a commit). */
SET TERM ^ ;

EXECUTE BLOCK AS
  DECLARE I INTEGER = 0;
  DECLARE B VARCHAR(30);
BEGIN
  /* Analytic accounts under the demo's groups, with court codes. */
  WHILE (I < 5000) DO
  BEGIN
    B = '9' || LPAD(I, 10, '0');
    INSERT INTO CONPLA_KVO (BALCO, TITCO, TIPO, D_C, CODIGO_KVO)
    VALUES (:B, 'CONTA SINTETICA DE TESTE NUMERO ' || :I, IIF(MOD(:I, 10) = 0, 'S', 'A'),
            DECODE(MOD(:I, 3), 0, 'D', 1, 'C', ''), '9.' || MOD(:I, 9) || '.' || MOD(:I, 7) || '.1.1.' ||
            LPAD(MOD(:I, 99), 2, '0') || '.00');
    I = I + 1;
  END
END^
COMMIT^

EXECUTE BLOCK AS
  DECLARE I INTEGER = 0;
BEGIN
  /* Expense fichas copied from the demo's budget allocations, 100 times. */
  WHILE (I < 100) DO
  BEGIN
    INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV,
                        CATEC, FONCODIGO, VINGRUPO, VINCODIGO, BALCO, DOTAC, CREDITO, DT_INSERIR, COD_KVO)
    SELECT 1000 + :I * 100 + FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA,
           PROJATIV, CATEC, FONCODIGO, VINGRUPO, VINCODIGO, BALCO, DOTAC + :I, CREDITO,
           DATEADD(MOD(:I, 12) MONTH TO DATE '2026-01-02'), COD_KVO
    FROM DESDIS WHERE FICHA < 100;
    I = I + 1;
  END
  INSERT INTO DESORC (CODORC, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC,
                      FONCODIGO, DOTAC)
  SELECT FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, FONCODIGO, DOTAC
  FROM DESDIS WHERE FICHA >= 1000 AND EXTRA = 'N';
END^
COMMIT^

EXECUTE BLOCK AS
  DECLARE I INTEGER = 0;
BEGIN
  WHILE (I < 2000) DO
  BEGIN
    INSERT INTO DESFOR (CODIF, NOME, INSMF)
    VALUES (1000 + :I, 'FORNECEDOR DE TESTE ' || :I, LPAD(:I, 8, '0') || '/0001-' || LPAD(MOD(:I, 99), 2, '0'));
    I = I + 1;
  END
END^
COMMIT^

EXECUTE BLOCK AS
  DECLARE I INTEGER = 0;
  DECLARE J INTEGER;
  DECLARE F INTEGER;
  DECLARE D DATE;
BEGIN
  /* Commitments (17 a ficha), two liquidations each, and a payment order per
     liquidation. */
  FOR SELECT FICHA FROM DESDIS WHERE FICHA >= 1000 ORDER BY FICHA INTO :F DO
  BEGIN
    J = 0;
    WHILE (J < 17 AND I < 30000) DO
    BEGIN
      D = DATEADD(MOD(:I, 360) DAY TO DATE '2026-01-01');
      INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, PRODU, TPEM, PROC)
      VALUES (100000 + :I, :I + 1, :F, 1000 + MOD(:I, 2000), :D, 1000 + MOD(:I, 977),
              'EMPENHO DE TESTE NUMERO ' || :I || ' PARA AQUISICAO DE MATERIAL DE CONSUMO', 'OR', 'PA ' || :I);
      INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (100000 + :I, 1, 1, :D, 500);
      INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (100000 + :I, 2, 2, :D, 500 + MOD(:I, 477));
      INSERT INTO ORDPAG (ORDPG, EMPRESA, DTPAG, COMP) VALUES (200000 + 2 * :I, 1 + MOD(:I, 3), :D, 'S');
      INSERT INTO ORDPAG (ORDPG, EMPRESA, DTPAG, COMP) VALUES (200001 + 2 * :I, 1 + MOD(:I, 3), :D, 'S');
      INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (100000 + :I, 1, 200000 + 2 * :I);
      INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (100000 + :I, 2, 200001 + 2 * :I);
      I = I + 1;
      J = J + 1;
    END
  END
END^
COMMIT^

EXECUTE BLOCK AS
  DECLARE I INTEGER = 0;
BEGIN
  /* The journal: 300,000 debits and credits over the year. */
  WHILE (I < 300000) DO
  BEGIN
    INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, DISCRI)
    VALUES (1 + MOD(:I, 3), DATEADD(MOD(:I, 365) DAY TO DATE '2026-01-01'), '9' || LPAD(MOD(:I, 5000), 10, '0'),
            IIF(MOD(:I, 2) = 0, 100 + MOD(:I, 9973) / 100.0, 0), IIF(MOD(:I, 2) = 1, 100 + MOD(:I, 9973) / 100.0, 0),
            MOD(:I, 40) + 3, 'LANCAMENTO DE TESTE ' || :I);
    I = I + 1;
  END
END^
COMMIT^

SET TERM ; ^
SET STATISTICS INDEX IDX_CONDIA_KVO_DATAE;
COMMIT;
