/* The demo's expense groups are all in use. */
UPDATE TABGRUPO SET VALIDO = 'S' WHERE VALIDO IS NULL;
