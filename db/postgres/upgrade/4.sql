-- A statement line's movement kind must be one of the register's (the kind decides
-- debit or credit). An item that holds a kind the register lacks stops the upgrade, and
-- nothing is changed, until that kind is registered or the item corrected.

ALTER TABLE KORVA_FIN.EXTRATO_BANCARIO_ITEM
    ADD FOREIGN KEY (CODIGO_ESPECIE_MOVIMENTO)
        REFERENCES KORVA_FIN.ESPECIE_MOVIMENTO (CODIGO_ESPECIE_MOVIMENTO);
