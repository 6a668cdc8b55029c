/* The invoices of the commitments (NOTA: NOTA the twelve-character number,
   SERIE, the invoice date DTLAN, the amount, the object), and the payments
   of the commitments (VIEWVAPAG), added only when the database lacks it as
   the accounting product's own databases have it. */
CREATE TABLE NOTA (
  PKEMP INTEGER NOT NULL,
  NOTA VARCHAR(12) NOT NULL,
  SERIE VARCHAR(3) NOT NULL,
  DTLAN DATE,
  VALOR DM_VALOR,
  OBJETO_NOTA VARCHAR(1000),
  CONSTRAINT PK_NOTA PRIMARY KEY (PKEMP, NOTA, SERIE),
  CONSTRAINT FK_NOTA_1 FOREIGN KEY (PKEMP) REFERENCES DESPES (PKEMP)
);
COMMIT;

SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  /* One row per payment of a commitment from a bank account. */
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'VIEWVAPAG')) THEN
    EXECUTE STATEMENT 'CREATE VIEW VIEWVAPAG (REG, PKEMP, NEMPG, NUMSUB, FICHA, CONTA, CHEQN, DTPAG, VAPAG, DESCO) AS '
      || 'SELECT P.REG, P.PKEMP, E.NEMPG, P.NUMSUB, E.FICHA, P.CONTA, P.CHEQN, P.DTLAN, P.VALOR, P.DESCO '
      || 'FROM RATEIO_PAGAMENTO P JOIN DESPES E ON E.PKEMP = P.PKEMP';
END^
SET TERM ; ^
