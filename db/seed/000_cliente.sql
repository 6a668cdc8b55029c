/* The client row of the demo municipality (exercise 2026) and the version
   of the database definitions (a single-base database). */
INSERT INTO VERSAO (NROSCRIPT) VALUES (15000);
INSERT INTO CADCLI (EMPRESA, CLNT1, MEXER, EST, CGC, CID, ENDERE, SEMXML, CICLO_PPA, CONTROLE_RESERVA, PCASP,
                    CIDADE_IBGE, TRAVA, TRAVADIARIO, BLOQBANCO, BLOQNOME, BLOQMSG, MASCARA_RECEITA, DATAHORAREL)
VALUES (1, 'PREFEITURA MUNICIPAL DE SÃO JOÃO DO VALE', '2026', 'QV', '12.345.678/0001-95', 'SÃO JOÃO DO VALE',
        'PRAÇA DA MATRIZ, 100', 'N', 2026, 'N', 'S', '3500105', 'N', NULL, 'N', NULL, NULL,
        '9.9.9.9.99.9.9', 'S');
