# Sourced: starts a throwaway PostgreSQL 15 server on a Unix socket in a temporary
# folder and exports EXTRATO_TEST_PG; pg_temp_stop stops it and removes the folder.
PG_TEMP_BIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
pg_temp_as_owner() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
pg_temp_start() {
    PG_TEMP_DIR=$(mktemp -d /tmp/extrato-pg.XXXXXX)
    [ "$(id -u)" -eq 0 ] && chown postgres: "$PG_TEMP_DIR"
    pg_temp_as_owner "$PG_TEMP_BIN/initdb" -D "$PG_TEMP_DIR/data" -A trust -U postgres \
        -E UTF8 --locale=C.UTF-8 --no-sync >"$PG_TEMP_DIR/initdb.log" 2>&1 || {
        cat "$PG_TEMP_DIR/initdb.log"; return 1; }
    pg_temp_as_owner "$PG_TEMP_BIN/pg_ctl" -D "$PG_TEMP_DIR/data" -l "$PG_TEMP_DIR/server.log" -w \
        -o "-k $PG_TEMP_DIR -c listen_addresses='' -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
        start >/dev/null || { cat "$PG_TEMP_DIR/server.log"; return 1; }
    export EXTRATO_TEST_PG="host=$PG_TEMP_DIR user=postgres dbname=postgres"
    echo "PostgreSQL test server: $EXTRATO_TEST_PG"
}
pg_temp_stop() {
    [ -n "${PG_TEMP_DIR:-}" ] || return 0
    pg_temp_as_owner "$PG_TEMP_BIN/pg_ctl" -D "$PG_TEMP_DIR/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$PG_TEMP_DIR"
    PG_TEMP_DIR=""
}
