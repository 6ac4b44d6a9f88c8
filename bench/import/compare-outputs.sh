#!/usr/bin/env bash
# compare-outputs.sh BEFORE AFTER [GENERATOR]: runs `extrato check` (JSON) and `extrato
# import` of every bank file of tests/, samples/ and ../shared/fixtures/real, and of small
# files generated for the demo accounts (clean and with unregistered histories, when
# GENERATOR, the generate_bank_files program, is given), for several demo accounts, with
# two builds of extrato, and reports any difference in output, exit status or posted rows.
#
# Each build has a database of its own, made by its own `extrato demo`, and both take the
# same runs in the same order, so their keys and sequences stay in step. On PostgreSQL
# (EXTRATO_TEST_PG set) the same runs are repeated on two new databases of that server.
# Exit status 0 when everything matched, 1 otherwise.
set -uo pipefail
BEFORE=$(realpath "$1")
AFTER=$(realpath "$2")
GENERATOR=${3:-}
HERE=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d /tmp/compare-outputs.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
ACCOUNTS=(1 2 4 7)

# The shared fixtures sit beside the project's folder (or beside the folder of its
# worktrees); EXTRATO_REAL_FIXTURES names them elsewhere.
REAL=${EXTRATO_REAL_FIXTURES:-}
for candidate in "$HERE/../shared/fixtures/real" "$HERE/../../shared/fixtures/real"; do
    [ -z "$REAL" ] && [ -d "$candidate" ] && REAL=$(realpath "$candidate")
done

FILES=()
while IFS= read -r file; do FILES+=("$file"); done < <(
    find "$HERE/tests" "$HERE/samples" ${REAL:+"$REAL"} \
        -type f \( -iname '*.ret' -o -iname '*.txt' -o -iname '*.ofx' \) 2>/dev/null |
        grep -v '/CMakeLists.txt$' | sort -u)
if [ -n "$GENERATOR" ]; then
    for layout in febraban txt ofx; do
        for kind in "" "-dirty"; do
            file="$WORK/demo-$layout$kind.${layout/febraban/ret}"
            "$GENERATOR" "demo-$layout$kind" 2000 "$file" && FILES+=("$file")
        done
    done
fi

# The layout of a file: OFX by its name, else 240 or 200 columns by its first line.
layoutOf() {
    case "${1,,}" in
    *.ofx) echo ofx ;;
    *) if [ "$(head -n 1 "$1" | tr -d '\r' | wc -c)" -gt 230 ]; then echo febraban; else echo txt; fi ;;
    esac
}

# What the database holds of the posted statements and items, and of the staging.
postedRows() { # backend database
    local sql="SELECT E.ID_EXTRATO_BANCARIO, E.SEQUENCIAL_CONTA_CORRENTE, E.DATA_MOVIMENTO,
        E.SITUACAO, E.ORIGEM, LENGTH(E.ARQUIVO_IMPORTADO), I.ID_EXTRATO_BANCARIO_ITEM,
        I.CODIGO_HISTORICO_BANCARIO, I.DOCUMENTO, I.VALOR, I.CODIGO_ESPECIE_MOVIMENTO,
        I.CODIGO_EMPENHO, I.CODIGO_OBJETO_CUSTO, I.ORIGEM
        FROM KORVA_FIN.EXTRATO_BANCARIO E LEFT JOIN KORVA_FIN.EXTRATO_BANCARIO_ITEM I
          ON I.ID_EXTRATO_BANCARIO = E.ID_EXTRATO_BANCARIO
        ORDER BY E.ID_EXTRATO_BANCARIO, I.ID_EXTRATO_BANCARIO_ITEM"
    local files="SELECT ID_EXTRATO_BANCARIO, MD5(ARQUIVO_IMPORTADO) FROM KORVA_FIN.EXTRATO_BANCARIO
        WHERE ARQUIVO_IMPORTADO IS NOT NULL ORDER BY 1"
    if [ "$1" = sqlite ]; then
        # The schema is a file beside the database's; SQLite has no MD5: the copies of the
        # file are compared by the digest of their hexadecimal text.
        local attach="ATTACH '${2%.db}.korva_fin.db' AS KORVA_FIN"
        sqlite3 -cmd "$attach" "$2" "$sql"
        sqlite3 -cmd "$attach" "$2" \
            "SELECT ID_EXTRATO_BANCARIO, HEX(ARQUIVO_IMPORTADO) FROM KORVA_FIN.EXTRATO_BANCARIO
             WHERE ARQUIVO_IMPORTADO IS NOT NULL ORDER BY 1" | md5sum
    else
        psql -X -q -A -t "$2" -c "$sql" -c "$files"
    fi
}

differences=0
runs=0
compareBackend() { # backend
    local backend=$1 before_db after_db
    if [ "$backend" = sqlite ]; then
        before_db=$WORK/before.db
        after_db=$WORK/after.db
        "$BEFORE" demo --sqlite "$before_db" >/dev/null || return 1
        "$AFTER" demo --sqlite "$after_db" >/dev/null || return 1
    else
        local suffix=$$
        psql -X -q "$EXTRATO_TEST_PG" -c "CREATE DATABASE compare_before_$suffix" \
            -c "CREATE DATABASE compare_after_$suffix" || return 1
        before_db="$EXTRATO_TEST_PG dbname=compare_before_$suffix"
        after_db="$EXTRATO_TEST_PG dbname=compare_after_$suffix"
        "$BEFORE" demo --pg "$before_db" >/dev/null || return 1
        "$AFTER" demo --pg "$after_db" >/dev/null || return 1
    fi
    for file in "${FILES[@]}"; do
        local layout
        layout=$(layoutOf "$file")
        for account in "${ACCOUNTS[@]}"; do
            for command in check import; do
                for side in before after; do
                    local program=$BEFORE db=$before_db
                    [ $side = after ] && program=$AFTER db=$after_db
                    "$program" "$command" "--$backend" "$db" --account "$account" \
                        --layout "$layout" "$file" >"$WORK/$side.out" 2>"$WORK/$side.err"
                    echo "exit $?" >>"$WORK/$side.out"
                    postedRows "$backend" "$db" >"$WORK/$side.rows"
                done
                runs=$((runs + 1))
                if ! cmp -s "$WORK/before.out" "$WORK/after.out" ||
                    ! cmp -s "$WORK/before.err" "$WORK/after.err" ||
                    ! cmp -s "$WORK/before.rows" "$WORK/after.rows"; then
                    differences=$((differences + 1))
                    echo "DIFFERENT: $backend $command --account $account --layout $layout $file"
                    diff "$WORK/before.out" "$WORK/after.out" | head -n 10
                    diff "$WORK/before.err" "$WORK/after.err" | head -n 10
                    diff "$WORK/before.rows" "$WORK/after.rows" | head -n 10
                fi
            done
        done
    done
    if [ "$backend" = pg ]; then
        psql -X -q "$EXTRATO_TEST_PG" -c "DROP DATABASE compare_before_$suffix WITH (FORCE)" \
            -c "DROP DATABASE compare_after_$suffix WITH (FORCE)"
    fi
}

compareBackend sqlite
[ -n "${EXTRATO_TEST_PG:-}" ] && compareBackend pg
echo "${#FILES[@]} files, $runs runs of check and import compared, $differences different"
[ "$differences" -eq 0 ]
