/* A big city's exercise 2026 on top of the demo database: a chart of 5,000
   accounts, 1,800 expense fichas (and their approved budget), 2,000
   suppliers, 30,000 commitments (3,000 of them partly annulled), 60,000
   liquidations, 60,000 payments apportioned in 90,000 lines among the bank
   accounts, 6,000 withholdings and 300,000 journal lines spread over the
   twelve months and the three entities. Every block inserts in bulk inside the engine; run it with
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
    VALUES (10000 + :I, 'FORNECEDOR DE TESTE ' || :I, LPAD(:I, 8, '0') || '/0001-' || LPAD(MOD(:I, 99), 2, '0'));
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
      INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, PRODU, TPEM, PROC, FUNDLEGAL, NUMLIC, CONTRATO,
                          CONVENIO, VINGRUPO, VINCODIGO, DTLIQ, KVOQZ_LICITACAO, KVOQZ_DESC_LICITACAO, KVOQZ_CONTRATO,
                          KVOQZ_DESC_CONTRATO)
      VALUES (100000 + :I, :I + 1, :F, 10000 + MOD(:I, 2000), :D, 1000 + MOD(:I, 977),
              'EMPENHO DE TESTE NUMERO ' || :I || ' PARA AQUISICAO DE MATERIAL DE CONSUMO', DECODE(MOD(:I, 3), 0, 'OR', 1, 'GL', 'ES'),
              'PA ' || :I, DECODE(MOD(:I, 4), 0, 'LICITAÇÃO', 1, 'DISPENSA', 2, 'OUTROS', 'INEXIGIBILIDADE'),
              IIF(MOD(:I, 4) = 0, 1 + MOD(:I, 2), NULL), IIF(MOD(:I, 8) = 0, '0001/2026', NULL), IIF(MOD(:I, 16) = 0, 1, NULL),
              '002', DECODE(MOD(:I, 5), 0, '019', '001'), :D, '02', 'DISPENSA DE LICITAÇÃO', '02', 'CONTRATO SUBSTITUÍDO POR NOTA DE EMPENHO');
      INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM, DESCO) VALUES (100000 + :I, 1, 1, :D, 500, IIF(MOD(:I, 5) = 0, 25, 0));
      INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (100000 + :I, 2, 2, :D, 500 + MOD(:I, 477));
      INSERT INTO ORDPAG (ORDPG, EMPRESA, DTPAG, COMP) VALUES (200000 + 2 * :I, 1 + MOD(:I, 3), :D, 'S');
      INSERT INTO ORDPAG (ORDPG, EMPRESA, DTPAG, COMP) VALUES (200001 + 2 * :I, 1 + MOD(:I, 3), :D, 'S');
      INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (100000 + :I, 1, 200000 + 2 * :I);
      INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (100000 + :I, 2, 200001 + 2 * :I);
      /* The payments apportioned among the bank accounts: the second
         liquidation from two banks. */
      INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, VALOR, DESCO, DTLAN)
      VALUES (1000000 + 3 * :I, 100000 + :I, :I + 1, 1, '12345', 'OB ' || :I, 500, IIF(MOD(:I, 5) = 0, 25, 0), :D);
      INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, VALOR, DESCO, DTLAN)
      VALUES (1000001 + 3 * :I, 100000 + :I, :I + 1, 2, '34567', 'OB ' || :I || 'A', 300, 0, :D);
      INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, VALOR, DESCO, DTLAN)
      VALUES (1000002 + 3 * :I, 100000 + :I, :I + 1, 2, '23456', 'OB ' || :I || 'B', 200 + MOD(:I, 477), 0, :D);
      INSERT INTO CHEQORD (ORDPG, CHEQN, VALOR) VALUES (200000 + 2 * :I, 'OB ' || :I, 500 - IIF(MOD(:I, 5) = 0, 25, 0));
      INSERT INTO CHEQORD (ORDPG, CHEQN, VALOR) VALUES (200001 + 2 * :I, 'OB ' || :I || 'A', 500 + MOD(:I, 477));
      /* A fifth of the payments withhold a tax; a tenth of the commitments
         are partly annulled a few days later. */
      IF (MOD(:I, 5) = 0) THEN
        INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC, CONTA, CONTAD, PKEMP, NUMSUB, HISTORICO)
        VALUES (1000000 + :I, 50, :D, 25, '12345', 1, 100000 + :I, 1, 'RETENCAO DE TESTE ' || :I);
      IF (MOD(:I, 10) = 0) THEN
        INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, CODIF, DATAE, VADEM, PRODU, TPEM, FUNDLEGAL)
        VALUES (400000 + :I, 100000 + :I, :I + 1, :F, 10000 + MOD(:I, 2000), DATEADD(3 DAY TO :D), -100,
                'ANULACAO PARCIAL DO EMPENHO DE TESTE ' || :I, 'OR', 'LICITAÇÃO');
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
SET STATISTICS INDEX IDX_CONDIA_KVO_CONTA_UG;
SET STATISTICS INDEX IDX_ORDPAG_DTPAG;
COMMIT;
