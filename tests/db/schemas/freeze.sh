#!/usr/bin/env bash
# Rebuilds the frozen schema scripts of the releases a company may hold, from git history:
# for each release and backend, schema.sql (tables, routines, known messages, as that
# release built them) and demo.sql (its demo data). Run once per release, from the
# repository; the upgrade suite builds old databases from what it wrote.
#   tests/db/schemas/freeze.sh BUILD_DIR
# 6de3803 kept each backend's schema as a script of its own. From 9c4fd39 on, the tables
# are made from db/common/schema.sql by HostSchema: hostschema_statements (built from the
# current tree) prints them, so it is run only while db/HostSchema.cpp and
# db/common/schema.sql are as the release had them.
set -euo pipefail
cd "$(git rev-parse --show-toplevel)"
build=${1:?usage: freeze.sh BUILD_DIR}
out=tests/db/schemas

freeze_scripts() { # version commit backend: a release with its own schema.sql per backend
    local dir=$out/$1/$3
    mkdir -p "$dir"
    { git show "$2:db/$3/schema.sql"; git show "$2:db/$3/routines.sql";
      git show "$2:db/common/mensagens_erro.sql"; } >"$dir/schema.sql"
    { git show "$2:db/demo/demo.sql"; git show "$2:db/$3/after_demo.sql"; } >"$dir/demo.sql"
}

freeze_described() { # version commit backend: a release whose tables HostSchema made
    git diff --quiet "$2" -- db/HostSchema.cpp db/common/schema.sql || {
        echo "freeze.sh: db/HostSchema.cpp or db/common/schema.sql differ from $2" >&2; exit 1; }
    local dir=$out/$1/$3
    mkdir -p "$dir"
    { "$build/tests/db/hostschema_statements" "$3"; git show "$2:db/$3/routines.sql";
      git show "$2:db/common/mensagens_erro.sql"; } >"$dir/schema.sql"
    { git show "$2:db/demo/demo.sql"; git show "$2:db/$3/after_demo.sql"; } >"$dir/demo.sql"
}

for backend in sqlite postgres; do
    freeze_scripts 1-6de3803 6de3803 "$backend"
    freeze_described 2-9c4fd39 9c4fd39 "$backend"
done
