/* KVO_ADICIONA_COLUNA adds a column to a table of the accounting product
   only when the table lacks it: the product's own databases have the
   columns the program reads, and several subjects' files may add the same
   one. The schema files after this one use it. */
SET TERM ^ ;
CREATE PROCEDURE KVO_ADICIONA_COLUNA (TABELA VARCHAR(63), COLUNA VARCHAR(63), TIPO VARCHAR(100))
AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                  WHERE RDB$RELATION_NAME = :TABELA AND RDB$FIELD_NAME = :COLUNA)) THEN
    EXECUTE STATEMENT 'ALTER TABLE ' || TABELA || ' ADD ' || COLUNA || ' ' || TIPO;
END^
SET TERM ; ^
COMMIT;

/* The invoices of the commitments (NOTA: NOTA the twelve-character number,
   SERIE, the invoice date DTLAN, the amount, the object). */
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

/* The economic category of a commitment (CATEC of DESPES, as the product
   keeps it). */
EXECUTE PROCEDURE KVO_ADICIONA_COLUNA ('DESPES', 'CATEC', 'VARCHAR(12)');
COMMIT;

/* Travel documents of the commitments (DESPESAD): TIPO 'V' a ticket (its
   number, issuer, date, reason, destination, departure and arrival, the
   traveller and the ticket's amount). */
CREATE TABLE DESPESAD (
  CODIGO INTEGER NOT NULL,
  PKEMP INTEGER NOT NULL,
  TIPO VARCHAR(1) NOT NULL,
  NUMBILH VARCHAR(20),
  CNPJEMI VARCHAR(18),
  NOMEEMI VARCHAR(100),
  DATABILH DATE,
  MOTIVO VARCHAR(1000),
  DESTINO VARCHAR(100),
  DATASAI DATE,
  HORASAI VARCHAR(8),
  DATACHE DATE,
  HORACHE VARCHAR(8),
  MATRICULA VARCHAR(20),
  NOMESERV VARCHAR(100),
  VALORBILH DM_VALOR,
  CONSTRAINT PK_DESPESAD PRIMARY KEY (CODIGO),
  CONSTRAINT FK_DESPESAD_1 FOREIGN KEY (PKEMP) REFERENCES DESPES (PKEMP)
);
