/* The conciliation of every bank account at a date, as the bank
   conciliation models read it. */
SET TERM ^ ;

/* Conciliation of each bank account (an account with a bank) at a date.
   GRUPO 0: the book balance before the date (opening balance, receipts
   less payments); GRUPO 1 to 4: the items open at the end of the date
   (1 debits and 2 credits not in the books, 3 cheques not cleared,
   4 deposits not credited), their amount in DEBIT or CREDI and SALDO
   the debit less the credit; GRUPO 5: the balance the bank statement
   shows at the end of the date, the book balance less 1 and 4 plus 2
   and 3. */
CREATE PROCEDURE CONCILIA (DATA DATE)
RETURNS (CONTA VARCHAR(12), GRUPO INTEGER, NOMEGRUPO VARCHAR(60), DTLAN DATE, CHEQN VARCHAR(30),
         NOME VARCHAR(100), DEBIT NUMERIC(15,2), CREDI NUMERIC(15,2), SALDO NUMERIC(15,2))
AS
  DECLARE VARIABLE INICIAL NUMERIC(15,2);
  DECLARE VARIABLE BANCO NUMERIC(15,2);
BEGIN
  FOR SELECT C.CONTA, COALESCE(C.SALDOINICIAL, 0)
      FROM DESCON C
      WHERE C.BANCO IS NOT NULL
      ORDER BY C.CONTA
      INTO :CONTA, :INICIAL DO
  BEGIN
    GRUPO = 0;
    NOMEGRUPO = 'SALDO ANTERIOR';
    DTLAN = NULL;
    CHEQN = NULL;
    NOME = NULL;
    SELECT :INICIAL
           + COALESCE((SELECT SUM(R.VAREC) FROM RECEIT R WHERE R.CONTA = :CONTA AND R.DTLAN < :DATA), 0)
           - COALESCE((SELECT SUM(P.VALOR) FROM RATEIO_PAGAMENTO P WHERE P.CONTA = :CONTA AND P.DTLAN < :DATA), 0)
      FROM RDB$DATABASE
      INTO :SALDO;
    DEBIT = 0;
    CREDI = 0;
    SUSPEND;

    SELECT :INICIAL
           + COALESCE((SELECT SUM(R.VAREC) FROM RECEIT R WHERE R.CONTA = :CONTA AND R.DTLAN <= :DATA), 0)
           - COALESCE((SELECT SUM(P.VALOR) FROM RATEIO_PAGAMENTO P WHERE P.CONTA = :CONTA AND P.DTLAN <= :DATA), 0)
      FROM RDB$DATABASE
      INTO :BANCO;
    FOR SELECT I.GRUPO,
               CASE I.GRUPO
                 WHEN 1 THEN 'DÉBITOS NÃO CONTABILIZADOS'
                 WHEN 2 THEN 'CRÉDITOS NÃO CONTABILIZADOS'
                 WHEN 3 THEN 'CHEQUES NÃO COMPENSADOS'
                 ELSE 'DEPÓSITOS NÃO CREDITADOS'
               END,
               I.DTLAN, I.CHEQN, I.NOME, COALESCE(I.DEBIT, 0), COALESCE(I.CREDI, 0)
        FROM CONCBANCO I
        WHERE I.CONTA = :CONTA AND I.GRUPO BETWEEN 1 AND 4 AND I.DTLAN <= :DATA
          AND (I.DTREGULARIZA IS NULL OR I.DTREGULARIZA > :DATA)
        ORDER BY I.GRUPO, I.DTLAN, I.REG
        INTO :GRUPO, :NOMEGRUPO, :DTLAN, :CHEQN, :NOME, :DEBIT, :CREDI DO
    BEGIN
      SALDO = DEBIT - CREDI;
      IF (GRUPO IN (1, 4)) THEN
        BANCO = BANCO - (DEBIT + CREDI);
      ELSE
        BANCO = BANCO + (DEBIT + CREDI);
      SUSPEND;
    END

    GRUPO = 5;
    NOMEGRUPO = 'SALDO DO EXTRATO';
    DTLAN = DATA;
    CHEQN = NULL;
    NOME = NULL;
    DEBIT = 0;
    CREDI = 0;
    SALDO = BANCO;
    SUSPEND;
  END
END^

SET TERM ; ^
