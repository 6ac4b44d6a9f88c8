-- The closing balance of each day an import posts for an account, kept so that the next
-- import's opening balance is compared with it. Days posted before this step have none:
-- the first import after it is compared with nothing.

CREATE TABLE KORVA_FIN.SALDO_EXTRATO_IMPORTADO (
    ID_EXTRATO_BANCARIO         NUMERIC(15) NOT NULL PRIMARY KEY
                                REFERENCES KORVA_FIN.EXTRATO_BANCARIO (ID_EXTRATO_BANCARIO) ON DELETE CASCADE,
    CODIGO_EMPRESA              NUMERIC(6) NOT NULL,
    SEQUENCIAL_CONTA_CORRENTE   NUMERIC(10) NOT NULL,
    DATA_MOVIMENTO              DATE NOT NULL,
    SALDO_FINAL                 NUMERIC(15,2) NOT NULL,
    DATA_GRAVACAO               TIMESTAMP(0) NOT NULL
);
CREATE INDEX IX_SALDO_EXTRATO_IMPORTADO_CONTA
    ON KORVA_FIN.SALDO_EXTRATO_IMPORTADO (SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO);

GRANT SELECT, INSERT, UPDATE, DELETE ON KORVA_FIN.SALDO_EXTRATO_IMPORTADO TO extrato_clerk;
