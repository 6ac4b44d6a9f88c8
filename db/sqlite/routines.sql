-- Server-side behaviour on SQLite that is not a function. The functions themselves
-- (KORVA_PKG_KORVA_GET_EMPRESA, KORVA_SYSDATE, ...) are registered on each connection
-- by the host database library.

-- The database fills the creation date and user of a statement, whatever the insert
-- gave, and keeps the day of the statement without a time of day.
CREATE TRIGGER KORVA_FIN.TG_EXTRATO_BANCARIO_CRIACAO
AFTER INSERT ON EXTRATO_BANCARIO
BEGIN
    UPDATE EXTRATO_BANCARIO
       SET DATA_CRIACAO = KORVA_SYSDATE(),
           USUARIO_CRIACAO = KORVA_SESSION_USER(),
           DATA_MOVIMENTO = COALESCE(date(NEW.DATA_MOVIMENTO), NEW.DATA_MOVIMENTO)
     WHERE ID_EXTRATO_BANCARIO = NEW.ID_EXTRATO_BANCARIO;
END;

-- A statement day carries no time of day.
CREATE TRIGGER KORVA_FIN.TG_EXTRATO_BANCARIO_DIA
AFTER UPDATE OF DATA_MOVIMENTO ON EXTRATO_BANCARIO
WHEN NEW.DATA_MOVIMENTO <> date(NEW.DATA_MOVIMENTO)
BEGIN
    UPDATE EXTRATO_BANCARIO SET DATA_MOVIMENTO = date(NEW.DATA_MOVIMENTO)
     WHERE ID_EXTRATO_BANCARIO = NEW.ID_EXTRATO_BANCARIO;
END;
