-- A statement line's movement kind must be one of the register's (the kind decides
-- debit or credit). The embedded database adds a reference only by making the table anew:
-- the items are copied over unchanged. An item that holds a kind the register lacks stops
-- the upgrade, and nothing is changed, until that kind is registered or the item
-- corrected. No other table refers to the items.

ALTER TABLE KORVA_FIN.EXTRATO_BANCARIO_ITEM RENAME TO EXTRATO_BANCARIO_ITEM_ANTERIOR;

CREATE TABLE KORVA_FIN.EXTRATO_BANCARIO_ITEM (
    ID_EXTRATO_BANCARIO_ITEM    NUMERIC(15) NOT NULL PRIMARY KEY,
    ID_EXTRATO_BANCARIO         NUMERIC(15) NOT NULL
                                REFERENCES EXTRATO_BANCARIO (ID_EXTRATO_BANCARIO) ON DELETE CASCADE,
    CODIGO_HISTORICO_BANCARIO   NUMERIC(10),
    DOCUMENTO                   VARCHAR(80),
    VALOR                       NUMERIC(15,2),
    CODIGO_ESPECIE_MOVIMENTO    VARCHAR(10) REFERENCES ESPECIE_MOVIMENTO (CODIGO_ESPECIE_MOVIMENTO),
    CODIGO_EMPENHO              NUMERIC(15),
    CODIGO_OBJETO_CUSTO         NUMERIC(10),
    CODIGO_CLIENTE              NUMERIC(10),
    ID_MOVIMENTO_GERADO         NUMERIC(15),
    ORIGEM                      VARCHAR(1) CHECK (ORIGEM IN ('M', 'A'))
);

INSERT INTO KORVA_FIN.EXTRATO_BANCARIO_ITEM SELECT * FROM KORVA_FIN.EXTRATO_BANCARIO_ITEM_ANTERIOR;
DROP TABLE KORVA_FIN.EXTRATO_BANCARIO_ITEM_ANTERIOR;

CREATE INDEX KORVA_FIN.IX_EXTRATO_BANCARIO_ITEM_EXTRATO ON EXTRATO_BANCARIO_ITEM (ID_EXTRATO_BANCARIO);
