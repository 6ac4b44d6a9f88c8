-- The host's server routines on PostgreSQL. A dotted host name maps to its first
-- segment as the schema and the rest joined by '_':
-- KORVA.PKG_KORVA.GET_EMPRESA -> korva.pkg_korva_get_empresa(). Procedures are
-- functions returning void, called as SELECT routine(...).

-- KORVA: session, users, clock, sequences, texts ---------------------------------------

-- The company of the session lives in a session setting of the connection.
CREATE FUNCTION KORVA.PKG_KORVA_GET_EMPRESA() RETURNS NUMERIC
LANGUAGE sql STABLE AS $$
    SELECT NULLIF(current_setting('korva.empresa', true), '')::NUMERIC
$$;

CREATE FUNCTION KORVA.PKG_KORVA_SET_EMPRESA(p_empresa NUMERIC) RETURNS VOID
LANGUAGE sql AS $$
    SELECT set_config('korva.empresa', COALESCE(p_empresa::TEXT, ''), false);
    SELECT NULL::VOID;
$$;

-- The session's database user in upper case (Oracle's USER).
CREATE FUNCTION KORVA.SESSION_USER() RETURNS VARCHAR
LANGUAGE sql STABLE AS $$
    SELECT upper(session_user::TEXT)::VARCHAR
$$;

CREATE FUNCTION KORVA.PKG_KORVA_GET_NO_INSERT() RETURNS NUMERIC
LANGUAGE sql STABLE AS $$
    SELECT NO_INSERT FROM KORVA.USUARIO WHERE USUARIO = KORVA.SESSION_USER()
$$;

CREATE FUNCTION KORVA.PKG_KORVA_GET_NO_UPDATE() RETURNS NUMERIC
LANGUAGE sql STABLE AS $$
    SELECT NO_UPDATE FROM KORVA.USUARIO WHERE USUARIO = KORVA.SESSION_USER()
$$;

CREATE FUNCTION KORVA.PKG_KORVA_GET_NO_DELETE() RETURNS NUMERIC
LANGUAGE sql STABLE AS $$
    SELECT NO_DELETE FROM KORVA.USUARIO WHERE USUARIO = KORVA.SESSION_USER()
$$;

CREATE FUNCTION KORVA.PERMISSAO_EMPRESA(p_empresa NUMERIC) RETURNS NUMERIC
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM KORVA.USUARIO_EMPRESA
                              WHERE USUARIO = KORVA.SESSION_USER()
                                AND CODIGO_EMPRESA = p_empresa)
                THEN 1 ELSE 0 END::NUMERIC
$$;

-- Dates travel as ISO values through the driver, so nothing needs setting here.
CREATE FUNCTION KORVA.SET_NLS_PARAMETERS() RETURNS VOID
LANGUAGE sql AS $$
    SELECT NULL::VOID
$$;

-- Enables the module's database role after an own login. PostgreSQL roles have no
-- password of their own (the login authenticates the session), so the installation's
-- role password is accepted and not checked here; the role is set when it exists and
-- the session may take it, and nothing happens otherwise.
CREATE FUNCTION KORVA.HABILITA_ROLE(p_role TEXT, p_senha TEXT) RETURNS VOID
LANGUAGE plpgsql AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = lower(p_role))
       AND pg_has_role(session_user, lower(p_role), 'MEMBER') THEN
        EXECUTE format('SET ROLE %I', lower(p_role));
    END IF;
END
$$;

-- Drops the scratch rows (clause lists, import staging) of sessions that have ended:
-- each session keeps its last import until its next one, and a closed workstation would
-- otherwise leave its rows for ever. A session is its server process and the moment that
-- process started, so rows of an ended session whose process number the server has given
-- to a new one go too (and the new session never sees them: its own mark differs). Runs
-- as the owner, since the tables behind the per-session views are out of a clerk's
-- reach; the owner needs pg_read_all_stats to see when other users' processes started,
-- and without it a process it cannot look into counts as the same session. Rows another
-- session is deleting right now are skipped rather than waited for, so a cleaning never
-- waits on another user's import.
CREATE FUNCTION KORVA.LIMPA_SESSOES_ENCERRADAS() RETURNS VOID
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    tabela TEXT;
BEGIN
    FOREACH tabela IN ARRAY ARRAY['korva.clausula_in_sessoes',
                                  'korva_fin.temp_extrato_bancario_sessoes',
                                  'korva_fin.temp_erro_extrato_bancario_sessoes'] LOOP
        EXECUTE format(
            'WITH vivas AS MATERIALIZED (
                 SELECT pid::TEXT AS pid, to_char(backend_start, ''YYYYMMDDHH24MISSUS'') AS inicio
                   FROM pg_stat_get_activity(NULL) WHERE pid IS NOT NULL)
             DELETE FROM %1$s WHERE ctid IN (
                 SELECT ctid FROM %1$s s
                  WHERE NOT EXISTS (SELECT 1 FROM vivas v
                                     WHERE v.pid = split_part(s.sessao, ''@'', 1)
                                       AND (v.inicio IS NULL
                                            OR v.inicio = split_part(s.sessao, ''@'', 2)))
                    FOR UPDATE SKIP LOCKED)', tabela);
    END LOOP;
END
$$;

-- The server's clock, moved by the offset of KORVA.RELOGIO_SERVIDOR. Like Oracle's
-- SYSDATE it is the clock at the call, not at the start of the transaction, and it
-- drops the fraction of a second (never rounds up into the next second).
CREATE FUNCTION KORVA.SYSDATE() RETURNS TIMESTAMP(0)
LANGUAGE sql VOLATILE AS $$
    SELECT (date_trunc('second', clock_timestamp()::TIMESTAMP) + make_interval(secs => COALESCE(
               (SELECT DESLOCAMENTO_SEGUNDOS FROM KORVA.RELOGIO_SERVIDOR LIMIT 1), 0)))::TIMESTAMP(0)
$$;

-- Next value of a sequence named like 'KORVA_FIN.SQ_EXTRATO_BANCARIO'; an unknown name
-- raises the server's "does not exist" error.
CREATE FUNCTION KORVA.NEXTVAL(p_sequencia VARCHAR) RETURNS NUMERIC
LANGUAGE sql AS $$
    SELECT nextval(btrim(p_sequencia)::REGCLASS)::NUMERIC
$$;

-- Only the digits of a text; null when there are none.
CREATE FUNCTION KORVA.SO_NUMERO(p_texto VARCHAR) RETURNS VARCHAR
LANGUAGE sql IMMUTABLE AS $$
    SELECT NULLIF(regexp_replace(p_texto, '[^0-9]', '', 'g'), '')::VARCHAR
$$;

-- The same for a number, as Oracle would convert it.
CREATE FUNCTION KORVA.SO_NUMERO(p_numero NUMERIC) RETURNS VARCHAR
LANGUAGE sql IMMUTABLE AS $$
    SELECT KORVA.SO_NUMERO(p_numero::VARCHAR)
$$;

-- The text a user reads for a server message: the known errors of KORVA.MENSAGEM_ERRO,
-- the message itself otherwise.
CREATE FUNCTION KORVA.PKG_ERRO_MENSAGEM_ERRO(p_mensagem VARCHAR) RETURNS VARCHAR
LANGUAGE sql STABLE AS $$
    SELECT COALESCE(
        (SELECT MENSAGEM FROM KORVA.MENSAGEM_ERRO
          WHERE strpos(upper(p_mensagem), upper(PADRAO)) > 0
          ORDER BY PRIORIDADE, PADRAO LIMIT 1),
        NULLIF(p_mensagem, ''))
$$;

-- KORVA_FIS: accounting ----------------------------------------------------------------

CREATE FUNCTION KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL_GRAVA_INCONSISTENCIA() RETURNS VOID
LANGUAGE sql AS $$
    INSERT INTO KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO
           (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO)
    SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO
      FROM KORVA_FIS.INCONSISTENCIA_CTB_ONLINE;
$$;

CREATE FUNCTION KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL_ZERA_INCONSISTENCIA() RETURNS VOID
LANGUAGE sql AS $$
    DELETE FROM KORVA_FIS.INCONSISTENCIA_CTB_ONLINE;
    DELETE FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;
$$;

CREATE FUNCTION KORVA_FIS.PKG_CONTA_CONTABIL_POSSUI_FILHOS(p_conta NUMERIC) RETURNS NUMERIC
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM KORVA_FIS.CONTA_CONTABIL
                              WHERE CODIGO_CONTA_CONTABIL_PAI = p_conta)
                THEN 1 ELSE 0 END::NUMERIC
$$;

-- KORVA_FIN: statements ----------------------------------------------------------------

-- Undo of an import: the statement and its lines go. A reconciled statement stays
-- until its reconciliation is undone.
CREATE FUNCTION KORVA_FIN.PKG_EXTRATO_BANCARIO_EXCLUI_EXTRATO_BANCARIO(p_id NUMERIC) RETURNS VOID
LANGUAGE plpgsql AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM KORVA_FIN.EXTRATO_BANCARIO
                WHERE ID_EXTRATO_BANCARIO = p_id AND SITUACAO = 'C') THEN
        RAISE EXCEPTION 'Extrato bancário conciliado não pode ser excluído. Desfaça a conciliação antes.';
    END IF;
    DELETE FROM KORVA_FIN.EXTRATO_BANCARIO_ITEM WHERE ID_EXTRATO_BANCARIO = p_id;
    DELETE FROM KORVA_FIN.EXTRATO_BANCARIO WHERE ID_EXTRATO_BANCARIO = p_id;
END;
$$;

CREATE FUNCTION KORVA_FIN.PKG_EXTRATO_BANCARIO_ITEM_DESFAZER_CONCILIACAO(p_id NUMERIC) RETURNS VOID
LANGUAGE sql AS $$
    UPDATE KORVA_FIN.EXTRATO_BANCARIO
       SET SITUACAO = 'A', DATA_CONCILIACAO = NULL, USUARIO_CONCILIACAO = NULL
     WHERE ID_EXTRATO_BANCARIO = p_id;
$$;

-- The database fills the creation date and user of a statement, whatever the insert
-- gave.
CREATE FUNCTION KORVA_FIN.TG_EXTRATO_BANCARIO_CRIACAO() RETURNS TRIGGER
LANGUAGE plpgsql AS $$
BEGIN
    NEW.DATA_CRIACAO := KORVA.SYSDATE();
    NEW.USUARIO_CRIACAO := KORVA.SESSION_USER();
    RETURN NEW;
END;
$$;

CREATE TRIGGER TG_EXTRATO_BANCARIO_CRIACAO
BEFORE INSERT ON KORVA_FIN.EXTRATO_BANCARIO
FOR EACH ROW EXECUTE FUNCTION KORVA_FIN.TG_EXTRATO_BANCARIO_CRIACAO();
