/* The banks and the application mark of the bank account details, added
   when missing, and the one definition of a bank account's conciliation at
   a date that CONCILIA and CONCILIA_KVO give.

   BANCOS: the banks by their code (DESCON.BANCO), NOME the bank's name.
   DESCON_DETALHE.BALCO_QIRA: the product's own chart account of the detail;
   one that begins with 3114 is a financial application. */
EXECUTE PROCEDURE KVO_ADICIONA_TABELA ('BANCOS',
  'BANCO VARCHAR(3) NOT NULL, CONSTRAINT PK_BANCOS PRIMARY KEY (BANCO)');
EXECUTE PROCEDURE KVO_ADICIONA_COLUNA ('BANCOS', 'NOME', 'VARCHAR(40)');
EXECUTE PROCEDURE KVO_ADICIONA_COLUNA ('DESCON_DETALHE', 'BALCO_QIRA', 'VARCHAR(30)');
COMMIT;

/* The conciliation of a bank account at the end of a date, by group:

   GRUPO 0  the statement balance (A): the book balance less the debits
            plus the credits (CONCILIA); in CONCILIA_KVO the balance
            differences between statement and books still open (CONCBANCO
            group 0, no origin record), the conciliation register's type 3;
   GRUPO 1  bank charges not yet in the books     the debits of Quadro I (B),
   GRUPO 3  cheques not yet cleared by the bank   register types 1 and 5;
   GRUPO 2  bank credits not yet in the books     the credits of Quadro II (C),
   GRUPO 4  deposits not yet credited by the bank register types 4 and 2;
   GRUPO 5  the book balance: the opening balance plus the receipts less the
            payments up to the date (A + B - C).

   An item (groups 1 to 4) is open from its entry date until it is settled
   (DTREGULARIZA after the date). Its amount stands in the column of the
   entry it still lacks: CREDI for 1 (the books' credit) and 4 (the bank's
   credit), DEBIT for 2 (the books' debit) and 3 (the bank's debit); its
   SALDO is the debit less the credit as entered (charges and deposits
   above 0, cheques and credits below), the register's value. A balance, a difference or the book balance
   has its amount in SALDO (a difference keeps DEBIT and CREDI as entered). */
SET TERM ^ ;

CREATE OR ALTER PROCEDURE CONCILIA_ITENS (DATA DATE)
RETURNS (CONTA VARCHAR(12), GRUPO INTEGER, NOMEGRUPO VARCHAR(60), ORIGEM VARCHAR(10), REG INTEGER, DTLAN DATE,
         CHEQN VARCHAR(30), NOME VARCHAR(100), DEBIT NUMERIC(15,2), CREDI NUMERIC(15,2), SALDO NUMERIC(15,2))
AS
  DECLARE VARIABLE VALOR NUMERIC(15,2);
  DECLARE VARIABLE LANCADO NUMERIC(15,2);
BEGIN
  FOR SELECT I.CONTA, I.GRUPO,
             CASE I.GRUPO
               WHEN 1 THEN 'DÉBITOS NÃO CONTABILIZADOS'
               WHEN 2 THEN 'CRÉDITOS NÃO CONTABILIZADOS'
               WHEN 3 THEN 'CHEQUES NÃO COMPENSADOS'
               ELSE 'DEPÓSITOS NÃO CREDITADOS'
             END,
             I.ORIGEM, I.REG, I.DTLAN, I.CHEQN, I.NOME,
             COALESCE(I.DEBIT, 0) - COALESCE(I.CREDI, 0)
      FROM CONCBANCO I
      WHERE I.GRUPO BETWEEN 1 AND 4 AND I.DTLAN <= :DATA
        AND (I.DTREGULARIZA IS NULL OR I.DTREGULARIZA > :DATA)
      ORDER BY I.CONTA, I.GRUPO, I.DTLAN, I.REG
      INTO :CONTA, :GRUPO, :NOMEGRUPO, :ORIGEM, :REG, :DTLAN, :CHEQN, :NOME, :LANCADO DO
  BEGIN
    VALOR = ABS(LANCADO);
    DEBIT = IIF(GRUPO IN (2, 3), VALOR, 0);
    CREDI = IIF(GRUPO IN (1, 4), VALOR, 0);
    SALDO = LANCADO;
    SUSPEND;
  END
END^

CREATE OR ALTER PROCEDURE CONCILIA_SALDO_CONTABIL (CONTA VARCHAR(12), DATA DATE)
RETURNS (SALDO NUMERIC(15,2))
AS
BEGIN
  SELECT COALESCE(MAX(D.SALDOINICIAL), 0)
         + COALESCE((SELECT SUM(R.VAREC) FROM RECEIT R WHERE R.CONTA = :CONTA AND R.DTLAN <= :DATA), 0)
         - COALESCE((SELECT SUM(P.VALOR) FROM RATEIO_PAGAMENTO P WHERE P.CONTA = :CONTA AND P.DTLAN <= :DATA), 0)
    FROM DESCON D WHERE D.CONTA = :CONTA
    INTO :SALDO;
  SUSPEND;
END^

/* The court's statements' reading: every account with a bank has a row of
   group 0 and one of group 5, and a row per open item. */
CREATE OR ALTER PROCEDURE CONCILIA (DATA DATE)
RETURNS (CONTA VARCHAR(12), GRUPO INTEGER, NOMEGRUPO VARCHAR(60), DTLAN DATE, CHEQN VARCHAR(30),
         NOME VARCHAR(100), DEBIT NUMERIC(15,2), CREDI NUMERIC(15,2), SALDO NUMERIC(15,2))
AS
  DECLARE VARIABLE CONTABIL NUMERIC(15,2);
  DECLARE VARIABLE EXTRATO NUMERIC(15,2);
BEGIN
  FOR SELECT C.CONTA FROM DESCON C WHERE C.BANCO IS NOT NULL ORDER BY C.CONTA INTO :CONTA DO
  BEGIN
    SELECT S.SALDO FROM CONCILIA_SALDO_CONTABIL(:CONTA, :DATA) S INTO :CONTABIL;
    EXTRATO = CONTABIL;
    FOR SELECT I.GRUPO, I.NOMEGRUPO, I.DTLAN, I.CHEQN, I.NOME, I.DEBIT, I.CREDI, I.SALDO
        FROM CONCILIA_ITENS(:DATA) I WHERE I.CONTA = :CONTA
        INTO :GRUPO, :NOMEGRUPO, :DTLAN, :CHEQN, :NOME, :DEBIT, :CREDI, :SALDO DO
    BEGIN
      IF (GRUPO IN (1, 3)) THEN
        EXTRATO = EXTRATO - (DEBIT + CREDI);
      ELSE
        EXTRATO = EXTRATO + (DEBIT + CREDI);
      SUSPEND;
    END
    DTLAN = DATA;
    CHEQN = NULL;
    NOME = NULL;
    DEBIT = 0;
    CREDI = 0;
    GRUPO = 0;
    NOMEGRUPO = 'SALDO DO EXTRATO';
    SALDO = EXTRATO;
    SUSPEND;
    GRUPO = 5;
    NOMEGRUPO = 'SALDO CONTÁBIL';
    SALDO = CONTABIL;
    SUSPEND;
  END
END^

/* The conciliation register's and the financial availability statement's
   reading: the open balance differences (group 0, REG 0), the open items
   with their origin and the book balance of every account with a bank. */
CREATE OR ALTER PROCEDURE CONCILIA_KVO (DATA DATE)
RETURNS (GRUPO INTEGER, NOMEGRUPO VARCHAR(60), ORIGEM_LANCAMENTO VARCHAR(10), REG INTEGER,
         CONTA VARCHAR(12), DTLAN DATE, CHEQN VARCHAR(30), NOME VARCHAR(100),
         DEBIT NUMERIC(15,2), CREDI NUMERIC(15,2), SALDO NUMERIC(15,2))
AS
BEGIN
  FOR SELECT 0, 'DIFERENÇA DE SALDO', C.ORIGEM, 0, C.CONTA, C.DTLAN, C.CHEQN, C.NOME,
             COALESCE(C.DEBIT, 0), COALESCE(C.CREDI, 0), COALESCE(C.DEBIT, 0) - COALESCE(C.CREDI, 0)
      FROM CONCBANCO C
      WHERE C.GRUPO = 0 AND C.DTLAN <= :DATA AND (C.DTREGULARIZA IS NULL OR C.DTREGULARIZA > :DATA)
      ORDER BY C.CONTA, C.DTLAN, C.REG
      INTO :GRUPO, :NOMEGRUPO, :ORIGEM_LANCAMENTO, :REG, :CONTA, :DTLAN, :CHEQN, :NOME, :DEBIT, :CREDI, :SALDO DO
    SUSPEND;
  FOR SELECT I.GRUPO, I.NOMEGRUPO, I.ORIGEM, I.REG, I.CONTA, I.DTLAN, I.CHEQN, I.NOME, I.DEBIT, I.CREDI, I.SALDO
      FROM CONCILIA_ITENS(:DATA) I
      INTO :GRUPO, :NOMEGRUPO, :ORIGEM_LANCAMENTO, :REG, :CONTA, :DTLAN, :CHEQN, :NOME, :DEBIT, :CREDI, :SALDO DO
    SUSPEND;
  FOR SELECT C.CONTA, S.SALDO FROM DESCON C CROSS JOIN CONCILIA_SALDO_CONTABIL(C.CONTA, :DATA) S
      WHERE C.BANCO IS NOT NULL ORDER BY C.CONTA
      INTO :CONTA, :SALDO DO
  BEGIN
    GRUPO = 5;
    NOMEGRUPO = 'SALDO CONTÁBIL';
    ORIGEM_LANCAMENTO = NULL;
    REG = 0;
    DTLAN = DATA;
    CHEQN = NULL;
    NOME = NULL;
    DEBIT = 0;
    CREDI = 0;
    SUSPEND;
  END
END^

SET TERM ; ^
COMMIT;
