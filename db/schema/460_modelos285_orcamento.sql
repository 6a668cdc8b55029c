/* What the budget, surplus and consolidation statements of deliberation
   285 read besides the budget and the journal: the budget parameters
   (PARAMORC, LEI the number of the annual budget law) and the medium a
   decree was published in (CADDECRETO.VEICPUB). */
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'PARAMORC')) THEN
    EXECUTE STATEMENT 'CREATE TABLE PARAMORC (CODIGO INTEGER NOT NULL, LEI VARCHAR(20), DTLEI DATE, '
      || 'CONSTRAINT PK_PARAMORC PRIMARY KEY (CODIGO))';
END^
SET TERM ; ^
COMMIT;
EXECUTE PROCEDURE KVO_ADICIONA_COLUNA ('CADDECRETO', 'VEICPUB', 'VARCHAR(80)');
COMMIT;
