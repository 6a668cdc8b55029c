/* The banks of the demo's accounts, and the product's chart account of
   each account detail: the city hall's fixed-income application in 3114,
   the movement accounts in 3113, the cash in 3111. */
INSERT INTO BANCOS (BANCO, NOME) VALUES ('001', 'BANCO DO BRASIL S.A.');
INSERT INTO BANCOS (BANCO, NOME) VALUES ('104', 'CAIXA ECONÔMICA FEDERAL');
UPDATE DESCON_DETALHE D SET D.BALCO_QIRA = CASE
    WHEN D.CONTA = '100' THEN '31110100'
    WHEN D.CONTA = '45678' THEN '31140100'
    ELSE '31130100' END
  WHERE D.BALCO_QIRA IS NULL;
