/* The client's storeroom setting read by the storeroom inventory:
   ESTOQUE_SETOR '1' when stock is kept per sector. Added only when missing. */
EXECUTE PROCEDURE KVO_ADICIONA_COLUNA ('CADCLI', 'ESTOQUE_SETOR', 'VARCHAR(1)');
COMMIT;
