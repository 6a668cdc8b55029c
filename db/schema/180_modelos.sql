/* What the court models of grants received read of an agreement: the
   granting body (CODIF_CONC, a supplier), the kind of transfer (TIPO '4' aid,
   '5' subsidy, '6' contribution, '7' other aid) and the sphere of the law
   (LEGISLACAOTIPO '1'/'4' federal, '2'/'5' state, '3'/'6' municipal). */
EXECUTE PROCEDURE KVO_ADICIONA_COLUNA ('CADCONV', 'CODIF_CONC', 'INTEGER');
EXECUTE PROCEDURE KVO_ADICIONA_COLUNA ('CADCONV', 'TIPO', 'VARCHAR(1)');
EXECUTE PROCEDURE KVO_ADICIONA_COLUNA ('CADCONV', 'LEGISLACAOTIPO', 'VARCHAR(1)');
COMMIT;
