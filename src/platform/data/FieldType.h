#pragma once
// Declared types of fields and parameters. A screen declares them; they never depend
// on what a backend reports.
enum class FieldType { Unknown, String, Integer, Float, Currency, Date, DateTime, Blob, Boolean };
