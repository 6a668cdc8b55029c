/* The education sheets of the demo's city hall get the court's source code,
   their education class and their balance mark, which the education
   expenses report reads: the school material and the nursery's works from
   the education taxes, the primary teachers' salaries and the primary
   school's equipment from FUNDEB. */
UPDATE DESDIS SET FONTE_STN = '1.111.0000', TIPO_QIRA = 'EF', TIPO_MSC = 'ED' WHERE FICHA = 9;
UPDATE DESDIS SET FONTE_STN = '1.118.0000', TIPO_QIRA = 'EF', TIPO_MSC = 'ED' WHERE FICHA = 10;
UPDATE DESDIS SET FONTE_STN = '1.111.0000', TIPO_QIRA = 'CR', TIPO_MSC = 'ED' WHERE FICHA = 11;
UPDATE DESDIS SET FONTE_STN = '1.119.0000', TIPO_QIRA = 'EF', TIPO_MSC = 'ED' WHERE FICHA = 12;
COMMIT;
