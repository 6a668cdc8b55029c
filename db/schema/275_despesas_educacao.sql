/* What the education expenses report reads of the expense sheets: the
   court's resource-source code (FONTE_STN, "1.118.0000": the class digit,
   the source and its detail), the sheet's education class (TIPO_QIRA: "CR"
   nursery, "PE" pre-school, "EF" primary, "EM" secondary, "ES" higher, "EP"
   vocational) and its mark in the accounting balance (TIPO_MSC, "ED" for
   education). */
EXECUTE PROCEDURE KVO_ADICIONA_COLUNA ('DESDIS', 'FONTE_STN', 'VARCHAR(20)');
EXECUTE PROCEDURE KVO_ADICIONA_COLUNA ('DESDIS', 'TIPO_QIRA', 'VARCHAR(2)');
EXECUTE PROCEDURE KVO_ADICIONA_COLUNA ('DESDIS', 'TIPO_MSC', 'VARCHAR(2)');
COMMIT;
