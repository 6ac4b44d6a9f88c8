#pragma once
// The module's date edit: a date only, written dd/mm/yyyy, with a calendar to pick from.
class QDateEdit;
class QString;
class QWidget;

QDateEdit* criaEditorData(QWidget* parent, const QString& name);
