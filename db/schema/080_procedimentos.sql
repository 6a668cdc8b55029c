/* Stored procedures of the accounting database that the program calls:
   the session context, the advance scheme switch, the revenue collected in
   a period, the commitments carried over at a date, and the open and the
   settled items of the bank conciliations. */
SET TERM ^ ;

/* Stores a value of the session context (for example the base number
   "_DB" a program works with). */
CREATE PROCEDURE SET_CONTEXTO (NOME VARCHAR(80), VALOR VARCHAR(255))
AS
BEGIN
  RDB$SET_CONTEXT('USER_SESSION', :NOME, :VALOR);
END^

/* 'S' when the travel advances follow the new scheme of the accounting
   product (parameter NOVO_ADIANTAMENTO of module CONTAS), else 'N'. */
CREATE PROCEDURE GETNOVOADIANTAMENTO
RETURNS (VALOR VARCHAR(1))
AS
BEGIN
  VALOR = 'N';
  SELECT CASE WHEN UPPER(TRIM(C.VALOR)) = 'S' THEN 'S' ELSE 'N' END
    FROM CONFIG_QIRA C
    WHERE C.MODULO = 'CONTAS' AND C.PARAMETRO = 'NOVO_ADIANTAMENTO'
    INTO :VALOR;
  VALOR = COALESCE(VALOR, 'N');
  SUSPEND;
END^

/* Revenue collected between two dates (both included), per budget revenue
   ficha. */
CREATE PROCEDURE RECEITA_NIVEL (DTINI DATE, DTFIM DATE)
RETURNS (FICHA INTEGER, MES NUMERIC(15,2))
AS
BEGIN
  FOR SELECT R.FICHA, SUM(R.VAREC)
      FROM RECEIT R
      JOIN RECDIS D ON D.FICHA = R.FICHA
      WHERE D.EXTRA = 'N' AND R.DTLAN BETWEEN :DTINI AND :DTFIM
      GROUP BY R.FICHA
      INTO :FICHA, :MES DO
    SUSPEND;
END^

/* Commitments still to be paid at a date: each commitment entered before
   the date, less its annulments and payments before the date. VADEM and
   APAGAR are both what is still to pay; PROCESSADO is the part already
   liquidated before the date, NPROCESSADO the part not liquidated yet. */
CREATE PROCEDURE CALCULA_APAGAR (DATA DATE)
RETURNS (FICHA INTEGER, PKEMP INTEGER, NEMPG INTEGER, VADEM NUMERIC(15,2), APAGAR NUMERIC(15,2),
         PROCESSADO NUMERIC(15,2), NPROCESSADO NUMERIC(15,2))
AS
  DECLARE VARIABLE ANULADO NUMERIC(15,2);
  DECLARE VARIABLE PAGO NUMERIC(15,2);
  DECLARE VARIABLE LIQUIDADO NUMERIC(15,2);
BEGIN
  FOR SELECT E.FICHA, E.PKEMP, E.NEMPG, E.VADEM
      FROM DESPES E
      WHERE E.VADEM > 0 AND E.DATAE < :DATA
      ORDER BY E.PKEMP
      INTO :FICHA, :PKEMP, :NEMPG, :VADEM DO
  BEGIN
    SELECT COALESCE(SUM(A.VADEM), 0) FROM DESPES A
      WHERE A.PKEMPA = :PKEMP AND A.VADEM < 0 AND A.DATAE < :DATA
      INTO :ANULADO;
    SELECT COALESCE(SUM(P.VALOR), 0) FROM RATEIO_PAGAMENTO P
      WHERE P.PKEMP = :PKEMP AND P.DTLAN < :DATA
      INTO :PAGO;
    SELECT COALESCE(SUM(L.VADEM), 0) FROM VIEWLIQ L
      WHERE L.PKEMP = :PKEMP AND L.DATAE < :DATA
      INTO :LIQUIDADO;
    VADEM = VADEM + ANULADO - PAGO;
    APAGAR = VADEM;
    /* A liquidation is never more than the commitment owes. */
    PROCESSADO = MAXVALUE(0, MINVALUE(APAGAR, LIQUIDADO - PAGO));
    NPROCESSADO = APAGAR - PROCESSADO;
    IF (VADEM <> 0) THEN
      SUSPEND;
  END
END^

/* Open conciliation items of the bank accounts at a date: entered up to the
   date and not settled by then. SALDO is the debit less the credit; a
   balance difference (group 0) has no origin record, so REG is 0. */
CREATE PROCEDURE CONCILIA_KVO (DATA DATE)
RETURNS (GRUPO INTEGER, NOMEGRUPO VARCHAR(60), ORIGEM_LANCAMENTO VARCHAR(10), REG INTEGER,
         CONTA VARCHAR(12), DTLAN DATE, CHEQN VARCHAR(30), NOME VARCHAR(100),
         DEBIT NUMERIC(15,2), CREDI NUMERIC(15,2), SALDO NUMERIC(15,2))
AS
BEGIN
  FOR SELECT C.GRUPO,
             CASE C.GRUPO
               WHEN 0 THEN 'DIFERENÇA DE SALDO'
               WHEN 1 THEN 'DÉBITOS NÃO CONTABILIZADOS'
               WHEN 2 THEN 'CRÉDITOS NÃO CONTABILIZADOS'
               WHEN 3 THEN 'CHEQUES NÃO COMPENSADOS'
               WHEN 4 THEN 'DEPÓSITOS NÃO CREDITADOS'
               ELSE 'OUTROS'
             END,
             C.ORIGEM, IIF(C.GRUPO = 0, 0, C.REG), C.CONTA, C.DTLAN, C.CHEQN, C.NOME,
             COALESCE(C.DEBIT, 0), COALESCE(C.CREDI, 0)
      FROM CONCBANCO C
      WHERE C.DTLAN <= :DATA AND (C.DTREGULARIZA IS NULL OR C.DTREGULARIZA > :DATA)
      ORDER BY C.CONTA, C.DTLAN, C.REG
      INTO :GRUPO, :NOMEGRUPO, :ORIGEM_LANCAMENTO, :REG, :CONTA, :DTLAN, :CHEQN, :NOME, :DEBIT, :CREDI DO
  BEGIN
    SALDO = DEBIT - CREDI;
    SUSPEND;
  END
END^

/* Conciliation items settled between two dates (both included). CONTA is
   the account of the settling movement, DATA the date of the item. */
CREATE PROCEDURE REGULARIZA_KVO (DTINI DATE, DTFIM DATE)
RETURNS (ORIGEM VARCHAR(10), REG INTEGER, CONTA VARCHAR(12), DATA DATE, CHEQN VARCHAR(30),
         NOME VARCHAR(100), DTREGULARIZA DATE, DEBIT NUMERIC(15,2), CREDI NUMERIC(15,2))
AS
BEGIN
  FOR SELECT C.ORIGEM, C.REG, COALESCE(C.CONTA_REGULARIZA, C.CONTA), C.DTLAN, C.CHEQN, C.NOME,
             C.DTREGULARIZA, COALESCE(C.DEBIT, 0), COALESCE(C.CREDI, 0)
      FROM CONCBANCO C
      WHERE C.DTREGULARIZA BETWEEN :DTINI AND :DTFIM
      ORDER BY C.DTREGULARIZA, C.REG
      INTO :ORIGEM, :REG, :CONTA, :DATA, :CHEQN, :NOME, :DTREGULARIZA, :DEBIT, :CREDI DO
    SUSPEND;
END^

SET TERM ; ^
