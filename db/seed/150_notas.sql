/* Invoices of the commitments paid in February and March: the office
   material (its object on two lines), a second invoice of it without amount,
   one numbered with zeros only and one with a number shorter than three
   characters; the creche's measurement invoice of March. The commitments'
   economic category is their allocation's (the payroll of the city hall's
   administration kept without dots, as some databases keep it). */
UPDATE DESPES E SET CATEC = (SELECT S.CATEC FROM DESDIS S WHERE S.FICHA = E.FICHA) WHERE CATEC IS NULL;
UPDATE DESPES SET CATEC = '319011' WHERE PKEMP = 12;
INSERT INTO NOTA (PKEMP, NOTA, SERIE, DTLAN, VALOR, OBJETO_NOTA)
VALUES (2, '000000004512', '1', '2026-02-03', 8000.00,
        'PAPEL A4 E CANETAS' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'PARA O "GABINETE"');
INSERT INTO NOTA (PKEMP, NOTA, SERIE, DTLAN, VALOR, OBJETO_NOTA)
VALUES (2, '000000004513', '1', '2026-02-04', NULL, 'GRAMPEADORES');
INSERT INTO NOTA (PKEMP, NOTA, SERIE, DTLAN, VALOR, OBJETO_NOTA)
VALUES (2, '000000000000', 'U', '2026-02-04', 450.90, 'SEM NÚMERO');
INSERT INTO NOTA (PKEMP, NOTA, SERIE, DTLAN, VALOR, OBJETO_NOTA)
VALUES (4, '77', 'A', '2026-03-10', 14250.00, 'COMBUSTÍVEL');
INSERT INTO NOTA (PKEMP, NOTA, SERIE, DTLAN, VALOR, OBJETO_NOTA)
VALUES (3, '000000001301', '2', '2026-03-02', 412500.00, 'PRIMEIRA MEDIÇÃO DA CRECHE');

/* The bus tickets of the allowance commitment paid in February: the
   issuer's tax number with its punctuation, the reason on two lines. */
INSERT INTO DESPESAD (CODIGO, PKEMP, TIPO, NUMBILH, CNPJEMI, NOMEEMI, DATABILH, MOTIVO, DESTINO, DATASAI, HORASAI,
                      DATACHE, HORACHE, MATRICULA, NOMESERV, VALORBILH)
VALUES (1, 5, 'V', '000123456', '09.296.295/0001-60', 'VIAÇÃO CENTRO-OESTE LTDA', '2026-02-18',
        'CURSO DO TRIBUNAL DE CONTAS' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'NA CAPITAL', 'CUIABÁ - MT', '2026-02-19',
        '07:30:00', '2026-02-21', '18:45:00', '1234', 'JOSÉ APARECIDO DOS SANTOS', 180.00);
INSERT INTO DESPESAD (CODIGO, PKEMP, TIPO, NUMBILH, CNPJEMI, NOMEEMI, DATABILH, MOTIVO, DESTINO, DATASAI, HORASAI,
                      DATACHE, HORACHE, MATRICULA, NOMESERV, VALORBILH)
VALUES (2, 5, 'V', '000123457', '09.296.295/0001-60', 'VIAÇÃO CENTRO-OESTE LTDA', '2026-02-18', NULL, 'CUIABÁ - MT',
        '2026-02-21', '19:00', '2026-02-21', '23:10', '1234', 'JOSÉ APARECIDO DOS SANTOS', 180.00);
