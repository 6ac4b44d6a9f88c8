#pragma once
// How `extrato inspect` shows what it read: JSON for tools, a table for people.
#include <cstdio>

struct StatementFile;
class TZXOFXReader;

void writeStatementJson(const StatementFile& statement, FILE* out);
void writeStatementTable(const StatementFile& statement, FILE* out);
void writeOfxJson(const TZXOFXReader& reader, bool ofx, FILE* out);
void writeOfxTable(const TZXOFXReader& reader, bool ofx, FILE* out);
