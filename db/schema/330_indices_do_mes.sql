/* Indexes the month's court files read through: the journal by account,
   entity and date (whether an account moved, in the month or at all) and
   the payment orders by the day they were paid. Each is created only when
   no index of the table starts with the same columns: the product's own
   databases may have one. The payment splits get no index by their date:
   the procedures that read one commitment's splits up to a date would
   join it to their commitment's index, a whole year's range each time. */
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE TABELA VARCHAR(31);
  DECLARE NOME VARCHAR(31);
  DECLARE COLUNA1 VARCHAR(31);
  DECLARE COLUNA2 VARCHAR(31);
  DECLARE COLUNAS VARCHAR(200);
BEGIN
  FOR SELECT T, N, C1, C2, CS FROM (
        SELECT 'CONDIA_KVO' T, 'IDX_CONDIA_KVO_CONTA_UG' N, 'BALCO' C1, 'UG' C2, 'BALCO, UG, DATAE' CS
        FROM RDB$DATABASE
        UNION ALL
        SELECT 'ORDPAG', 'IDX_ORDPAG_DTPAG', 'DTPAG', NULL, 'DTPAG' FROM RDB$DATABASE) X (T, N, C1, C2, CS)
      INTO :TABELA, :NOME, :COLUNA1, :COLUNA2, :COLUNAS DO
  BEGIN
    IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES I
                    JOIN RDB$INDEX_SEGMENTS S1 ON S1.RDB$INDEX_NAME = I.RDB$INDEX_NAME
                      AND S1.RDB$FIELD_POSITION = 0 AND S1.RDB$FIELD_NAME = :COLUNA1
                    WHERE I.RDB$RELATION_NAME = :TABELA
                      AND (:COLUNA2 IS NULL OR EXISTS (SELECT 1 FROM RDB$INDEX_SEGMENTS S2
                           WHERE S2.RDB$INDEX_NAME = I.RDB$INDEX_NAME AND S2.RDB$FIELD_POSITION = 1
                             AND S2.RDB$FIELD_NAME = :COLUNA2)))) THEN
      EXECUTE STATEMENT 'CREATE INDEX ' || :NOME || ' ON ' || :TABELA || ' (' || :COLUNAS || ')';
  END
END^
SET TERM ; ^
COMMIT;
