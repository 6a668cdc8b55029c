/* Turns a copy of the demo database (exercise 2026) into the same body's
   exercise 2018: every date and timestamp of the tables moves eight years
   back, and so do the exercise and the years that name it. Run on a copy,
   after the schema and the seed (tests and the demo's QIRA2018.FDB). */
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE tabela VARCHAR(63);
  DECLARE coluna VARCHAR(63);
BEGIN
  FOR SELECT TRIM(rf.RDB$RELATION_NAME), TRIM(rf.RDB$FIELD_NAME)
        FROM RDB$RELATION_FIELDS rf
        JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME
        JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE
       WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 AND r.RDB$VIEW_BLR IS NULL
         AND f.RDB$FIELD_TYPE IN (12, 35)
        INTO :tabela, :coluna
  DO
    EXECUTE STATEMENT 'UPDATE "' || tabela || '" SET "' || coluna || '" = DATEADD(-8 YEAR TO "' || coluna || '")';
END^
SET TERM ; ^
UPDATE CADCLI SET MEXER = '2018', CICLO_PPA = CICLO_PPA - 8;
UPDATE PPA_CADASTRO SET ANOINI = ANOINI - 8, ANOFIM = ANOFIM - 8;
UPDATE CADLIC SET ANO = CAST(CAST(ANO AS INTEGER) - 8 AS VARCHAR(4)) WHERE ANO SIMILAR TO '[0-9]{4}';
UPDATE CONTRATOS SET ANO = ANO - 8;
COMMIT;
