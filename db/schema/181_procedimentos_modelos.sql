/* Procedures the court models and the management reports call: the
   payments of a period by payment order, the situation of each commitment
   at a date (paid and annulled so far) and the budget execution of each
   expense ficha in a period and up to its end. */
SET TERM ^ ;

/* One row per payment split dated between the two dates (both included),
   with the commitment's ficha, creditor and number and the first payment
   order of the liquidation it pays. */
CREATE PROCEDURE VIEWVAPAG_ORDPG (DTINI DATE, DTFIM DATE)
RETURNS (PKEMP INTEGER, FICHA INTEGER, CODIF INTEGER, ORDPG INTEGER, NEMPG INTEGER,
         VAPAG NUMERIC(15,2), DESCO NUMERIC(15,2), DTPAG DATE)
AS
BEGIN
  FOR SELECT P.PKEMP, E.FICHA, E.CODIF,
             (SELECT FIRST 1 S.ORDPG FROM SUBORD S WHERE S.PKEMP = P.PKEMP AND S.NUMSUB = P.NUMSUB
              ORDER BY S.ORDPG),
             E.NEMPG, COALESCE(P.VALOR, 0), COALESCE(P.DESCO, 0), P.DTLAN
      FROM RATEIO_PAGAMENTO P
      JOIN DESPES E ON E.PKEMP = P.PKEMP
      WHERE P.DTLAN BETWEEN :DTINI AND :DTFIM
      ORDER BY P.DTLAN, P.REG
      INTO :PKEMP, :FICHA, :CODIF, :ORDPG, :NEMPG, :VAPAG, :DESCO, :DTPAG DO
    SUSPEND;
END^

/* Each commitment entered up to the date, with what was paid (VAPAG) and
   annulled (VADEMANULA, a positive amount) up to the date; DATAE is the
   commitment's date. */
CREATE PROCEDURE CALCULA_SITUACAO_COM_ANULACAO (DATA DATE)
RETURNS (PKEMP INTEGER, NEMPG INTEGER, FICHA INTEGER, DATAE DATE, VADEM NUMERIC(15,2),
         VAPAG NUMERIC(15,2), VADEMANULA NUMERIC(15,2))
AS
BEGIN
  FOR SELECT E.PKEMP, E.NEMPG, E.FICHA, E.DATAE, E.VADEM
      FROM DESPES E
      WHERE E.VADEM > 0 AND E.DATAE <= :DATA
      ORDER BY E.PKEMP
      INTO :PKEMP, :NEMPG, :FICHA, :DATAE, :VADEM DO
  BEGIN
    SELECT COALESCE(SUM(P.VALOR), 0) FROM RATEIO_PAGAMENTO P
      WHERE P.PKEMP = :PKEMP AND P.DTLAN <= :DATA
      INTO :VAPAG;
    SELECT COALESCE(-SUM(A.VADEM), 0) FROM DESPES A
      WHERE A.PKEMPA = :PKEMP AND A.VADEM < 0 AND A.DATAE <= :DATA
      INTO :VADEMANULA;
    SUSPEND;
  END
END^

/* Budget execution per expense ficha: the allocation, its changes up to the
   end date, and what was committed (annulments subtracted), liquidated and
   paid in the period (MES) and up to its end (ATUAL). The database holds
   one exercise. CATEC_STN is the ficha's economic category as the
   national treasury reads it (the ficha's own category). */
CREATE PROCEDURE DESPESA_NIVEL (DTINI DATE, DTFIM DATE)
RETURNS (FICHA INTEGER, DOTAC NUMERIC(15,2), ALTDO NUMERIC(15,2), EMPMES NUMERIC(15,2),
         EMPATUAL NUMERIC(15,2), LIQMES NUMERIC(15,2), LIQATUAL NUMERIC(15,2), PAGOMES NUMERIC(15,2),
         PAGOATUAL NUMERIC(15,2), VINGRUPO VARCHAR(3), VINCODIGO VARCHAR(3), CATEC VARCHAR(12),
         CATEC_STN VARCHAR(12))
AS
BEGIN
  FOR SELECT D.FICHA, COALESCE(D.DOTAC, 0), D.VINGRUPO, D.VINCODIGO, D.CATEC
      FROM DESDIS D
      WHERE D.EXTRA = 'N'
      ORDER BY D.FICHA
      INTO :FICHA, :DOTAC, :VINGRUPO, :VINCODIGO, :CATEC DO
  BEGIN
    CATEC_STN = CATEC;
    SELECT COALESCE(SUM(A.VALOR), 0) FROM DESALD A WHERE A.FICHA = :FICHA AND A.DTLAN <= :DTFIM
      INTO :ALTDO;
    SELECT COALESCE(SUM(IIF(E.DATAE >= :DTINI, E.VADEM, 0)), 0), COALESCE(SUM(E.VADEM), 0)
      FROM DESPES E WHERE E.FICHA = :FICHA AND E.DATAE <= :DTFIM
      INTO :EMPMES, :EMPATUAL;
    SELECT COALESCE(SUM(IIF(L.DATAE >= :DTINI, L.VADEM, 0)), 0), COALESCE(SUM(L.VADEM), 0)
      FROM VIEWLIQ L JOIN DESPES E ON E.PKEMP = L.PKEMP
      WHERE E.FICHA = :FICHA AND L.DATAE <= :DTFIM
      INTO :LIQMES, :LIQATUAL;
    SELECT COALESCE(SUM(IIF(P.DTPAG >= :DTINI, P.VAPAG, 0)), 0), COALESCE(SUM(P.VAPAG), 0)
      FROM VIEWVAPAG P WHERE P.FICHA = :FICHA AND P.DTPAG <= :DTFIM
      INTO :PAGOMES, :PAGOATUAL;
    SUSPEND;
  END
END^

SET TERM ; ^
