-- What a company's clerks may do with the module's schemas. The owner of the database
-- builds the schemas and holds every right on them; each login that works with the
-- module is given the role EXTRATO_CLERK:
--     GRANT extrato_clerk TO maria;
-- A clerk reads and writes the registers and the statements, reads the installation's
-- settings and the users' rights without changing them, runs the routines, and stages an
-- import through the per-session views only: the tables behind them hold the rows of every
-- session and stay out of a clerk's reach. Run again after every build and upgrade, it
-- leaves the rights exactly as stated here.

-- The role is made once for the whole server; an owner who may not create roles finds it
-- made by the server's administrator.
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'extrato_clerk') THEN
        CREATE ROLE extrato_clerk NOLOGIN;
    END IF;
EXCEPTION WHEN duplicate_object OR unique_violation THEN
    NULL; -- another database of the server made it at the same moment
END
$$;

GRANT USAGE ON SCHEMA KORVA, KORVA_FIN, KORVA_FIS, KORVA_GER TO extrato_clerk;
GRANT SELECT ON public.DUAL TO extrato_clerk;

GRANT SELECT, INSERT, UPDATE, DELETE
   ON ALL TABLES IN SCHEMA KORVA, KORVA_FIN, KORVA_FIS, KORVA_GER TO extrato_clerk;
-- The installation's settings and who may do what: the owner's to change.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE
    ON KORVA.USUARIO, KORVA.USUARIO_EMPRESA, KORVA.CONFIG_KORVA, KORVA.MENSAGEM_ERRO,
       KORVA.RELOGIO_SERVIDOR, KORVA.VERSAO_ESQUEMA
  FROM extrato_clerk;
-- Every session's scratch rows: reached through the views, which show one session's.
REVOKE ALL
    ON KORVA.CLAUSULA_IN_SESSOES, KORVA_FIN.TEMP_EXTRATO_BANCARIO_SESSOES,
       KORVA_FIN.TEMP_ERRO_EXTRATO_BANCARIO_SESSOES
  FROM extrato_clerk, PUBLIC;

GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA KORVA, KORVA_FIN, KORVA_FIS, KORVA_GER
   TO extrato_clerk;

-- Routines run for the module's users only; the cleaning of ended sessions and the
-- planner's figures run as the owner, so no other login may call them.
REVOKE EXECUTE ON ALL FUNCTIONS IN SCHEMA KORVA, KORVA_FIN, KORVA_FIS, KORVA_GER FROM PUBLIC;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA KORVA, KORVA_FIN, KORVA_FIS, KORVA_GER
   TO extrato_clerk;
