/* What the carried-over commitments (restos a pagar) need: the year a
   commitment was carried over from (ANO_RESTO of DESPES), whether an
   allocation of carried-over commitments is processed (RPROC of DESDIS,
   'S' or 'N'), and the payments of the commitments (VIEWVAPAG). Each is
   added only when the database lacks it, as the accounting product's own
   databases already have them. */
SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                  WHERE RDB$RELATION_NAME = 'DESPES' AND RDB$FIELD_NAME = 'ANO_RESTO')) THEN
    EXECUTE STATEMENT 'ALTER TABLE DESPES ADD ANO_RESTO INTEGER';
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                  WHERE RDB$RELATION_NAME = 'DESDIS' AND RDB$FIELD_NAME = 'RPROC')) THEN
    EXECUTE STATEMENT 'ALTER TABLE DESDIS ADD RPROC VARCHAR(1)';
  /* One row per payment of a commitment from a bank account. */
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'VIEWVAPAG')) THEN
    EXECUTE STATEMENT 'CREATE VIEW VIEWVAPAG (REG, PKEMP, NEMPG, NUMSUB, FICHA, CONTA, CHEQN, DTPAG, VAPAG, DESCO) AS '
      || 'SELECT P.REG, P.PKEMP, E.NEMPG, P.NUMSUB, E.FICHA, P.CONTA, P.CHEQN, P.DTLAN, P.VALOR, P.DESCO '
      || 'FROM RATEIO_PAGAMENTO P JOIN DESPES E ON E.PKEMP = P.PKEMP';
END^

SET TERM ; ^
