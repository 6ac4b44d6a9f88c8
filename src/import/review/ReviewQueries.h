#pragma once
// The review screen's own queries over the staging tables: the staged days, the staged
// lines of one day with their marking, and the totals of the whole import.
class Query;
class UpdateSql;

namespace ReviewQueries {

// DATA (every distinct staged day, ascending) and TABINDEX, its 1-based position.
void DefineDataInconsistencias(Query& query);

// The staging lines of :DATA_MOVIMENTO, with DESC_TIPO and the marker INCONSISTENCIA: 'E'
// when an inconsistency of the line's document and day carries exactly its history, 'I'
// when one carries another history, 'N' otherwise; a line whose history has a
// correspondence in use is never marked. SEM_CORRESPONDENCIA is 'S' for a line whose
// history no correspondence in use matches, 'N' otherwise. Edits are cached: `update` writes a
// corrected history to every staging line equal to the edited one.
void DefineMovimentoExtrato(Query& query, UpdateSql& update);

// DATA and VERMELHAS: per staged day with marked lines ('E' or 'I' above), how many; one
// statement for every day, so the day tabs are marked without reading each day's lines.
// With `umDia`, the day :DATA_MOVIMENTO only (a corrected history's day).
void DefineLinhasMarcadasPorDia(Query& query, bool umDia = false);

// TOTAL_DEBITO, TOTAL_CREDITO and QTDE_LANCAMENTO of every staging line; no row when
// nothing is staged.
void DefineTotal(Query& query);

} // namespace ReviewQueries
