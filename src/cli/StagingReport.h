#pragma once
// The staged lines of an import, resolved against the registers, and its
// inconsistencies, as `extrato check` and `extrato import` print them: UTF-8 JSON or a
// table for people.
#include <cstdio>

class ImportSession;

void writeStagingJson(ImportSession& session, FILE* out);
void writeStagingTable(ImportSession& session, FILE* out);
// The table for people when `table`, JSON otherwise.
void writeStaging(ImportSession& session, bool table, FILE* out);
