/* The city hall is the entity of kind 1. */
UPDATE TABEMPRESA SET TIPO = 1 WHERE EMPRESA = 1;
