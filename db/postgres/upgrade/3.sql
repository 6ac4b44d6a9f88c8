-- The clerk role's grants (applied after every upgrade from grants.sql) and the cleaning
-- of ended sessions as the owner, knowing a session by its process and its start.

CREATE OR REPLACE FUNCTION KORVA.LIMPA_SESSOES_ENCERRADAS() RETURNS VOID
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
