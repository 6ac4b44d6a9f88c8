#!/usr/bin/env python3
"""The floor of an import on the embedded database: the same rows as `extrato import`
writes for a file of LINES lines over DAYS days, put in with nothing but Python's sqlite3
`executemany`, in one transaction: the staging lines, one statement per day and its copy
of the file, and the items. Committed (as the import commits), timed, then deleted again.

    floor.py DATABASE FILE LINES DAYS ACCOUNT BANK AGENCY NUMBER

Prints the seconds from the start of the transaction to its commit."""
import datetime
import os
import sqlite3
import sys
import time

database, file_name = sys.argv[1], sys.argv[2]
lines, days, account, bank, agency, number = (int(a) for a in sys.argv[3:9])
first_day = datetime.date(2025, 1, 2)
first_id = 900000000

with open(file_name, "rb") as f:
    content = f.read()

connection = sqlite3.connect(database, isolation_level=None)
# The schemas are files beside the main one ("bench.db": "bench.korva_fin.db"), attached
# under their names with the settings the extrato program gives them.
base, suffix = os.path.splitext(os.path.abspath(database))
for schema in ("KORVA", "KORVA_FIN"):
    connection.execute("ATTACH DATABASE ? AS " + schema,
                       (base + "." + schema.lower() + (suffix or ".db"),))
for schema in ("main", "KORVA", "KORVA_FIN"):
    connection.execute("PRAGMA %s.journal_mode = WAL" % schema)
    connection.execute("PRAGMA %s.synchronous = NORMAL" % schema)
connection.execute("PRAGMA foreign_keys = ON")
# What the statement's creation trigger calls (the extrato program installs the same).
connection.create_function("KORVA_SYSDATE", 0,
                           lambda: datetime.datetime.now().isoformat(" ", "seconds"))
connection.create_function("KORVA_SESSION_USER", 0, lambda: "BENCH")


def day_of(row):
    return (first_day + datetime.timedelta(days=row * days // lines)).isoformat()


staging = [(bank, agency, "2", number, "6", day_of(row), 100.0 + row % 5000, "D",
            "PAGTO FORNECEDOR", str(100000 + row), 0.0, 0.0, 0.0) for row in range(lines)]
statements = [(first_id + day, account, (first_day + datetime.timedelta(days=day)).isoformat())
              for day in range(days)]
copies = [(content, first_id + day) for day in range(days)]
items = [(first_id + row, first_id + row * days // lines, 101, str(100000 + row),
          100.0 + row % 5000, "PAY", None, None, "A") for row in range(lines)]

start = time.perf_counter()
connection.execute("BEGIN")
connection.executemany(
    "INSERT INTO KORVA_FIN.TEMP_EXTRATO_BANCARIO (BANCO, AGENCIA, DIGITO_AGENCIA, CONTA, "
    "DIGITO_CONTA, DATA_LANCAMENTO, VALOR, TIPO, HISTORICO, NUMERO_DOCUMENTO, SALDO_INICIAL, "
    "TOTAL_DEBITO, TOTAL_CREDITO) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)", staging)
# The statements, then their copies of the file: the creation trigger updates each new
# statement, and would write a copy given with the insert a second time.
connection.executemany(
    "INSERT INTO KORVA_FIN.EXTRATO_BANCARIO (ID_EXTRATO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE, "
    "DATA_MOVIMENTO, SITUACAO, ORIGEM) VALUES (?,?,?,'A','A')", statements)
connection.executemany(
    "UPDATE KORVA_FIN.EXTRATO_BANCARIO SET ARQUIVO_IMPORTADO = ? WHERE ID_EXTRATO_BANCARIO = ?",
    copies)
connection.executemany(
    "INSERT INTO KORVA_FIN.EXTRATO_BANCARIO_ITEM (ID_EXTRATO_BANCARIO_ITEM, ID_EXTRATO_BANCARIO, "
    "CODIGO_HISTORICO_BANCARIO, DOCUMENTO, VALOR, CODIGO_ESPECIE_MOVIMENTO, CODIGO_EMPENHO, "
    "CODIGO_OBJETO_CUSTO, ORIGEM) VALUES (?,?,?,?,?,?,?,?,?)", items)
connection.execute("COMMIT")
seconds = time.perf_counter() - start

connection.execute("BEGIN")
connection.execute("DELETE FROM KORVA_FIN.EXTRATO_BANCARIO_ITEM WHERE ID_EXTRATO_BANCARIO >= ?",
                   (first_id,))
connection.execute("DELETE FROM KORVA_FIN.EXTRATO_BANCARIO WHERE ID_EXTRATO_BANCARIO >= ?",
                   (first_id,))
connection.execute("DELETE FROM KORVA_FIN.TEMP_EXTRATO_BANCARIO")
connection.execute("COMMIT")
# The log of these writes is folded into the database now, and the connection closed, so
# that the next program to open the database does not pay for them.
connection.execute("PRAGMA KORVA_FIN.wal_checkpoint(TRUNCATE)")
connection.execute("PRAGMA main.wal_checkpoint(TRUNCATE)")
connection.close()
print("%.3f" % seconds)
