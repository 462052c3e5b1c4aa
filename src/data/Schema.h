#pragma once
// The tables of the system: columns with their kinds and widths, keys and
// the indexes the hot queries need. Created on first use on either engine.

#include <QList>
#include <QString>
#include <QStringList>

class QSqlDatabase;

namespace Orb {

// Amount: money to the cent (NUMERIC(15,2) on PostgreSQL, so that sums are exact).
enum class ColumnKind { Text, Integer, Float, Amount, Date, Memo, Picture };

struct ColumnDef {
    QString name;
    ColumnKind kind;
    int width = 0;   // GBK bytes of a text column
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns;
    QStringList primaryKey;
    QList<QStringList> uniques;
    QList<QStringList> indexes;
    // On PostgreSQL, how full (percent) new rows leave a page; 0: the engine's
    // default. A table whose rows are rewritten in runs keeps room on each
    // page, so that the new version of a row stays beside the old one and its
    // indexes are not touched.
    int fillFactor = 0;

    const ColumnDef *column(const QString &name) const;
};

const QList<TableDef> &SchemaTables();
const TableDef *FindTable(const QString &name);
// True when some table has a date column of that name (names are upper case
// and a name has one kind across the schema).
bool IsDateColumnName(const QString &name);
bool IsAmountColumnName(const QString &name);
// Amount columns that hold a balance, which may fall below zero; the other
// amounts (opening sums, money in and out) are never negative.
bool AmountMayBeNegative(const QString &name);

// The version of the tables this program creates, kept in SYS_SCHEMA_TABLE.
// Steps that change stored data run once, for books older than their
// version, and are logged in SYS_SCHEMA_LOG_TABLE.
inline constexpr int kSchemaVersion = 17;

// A database on the current version is left alone: no DDL, no lock. An older
// or new one is brought up to date (missing tables and indexes, amount columns
// as NUMERIC(15,2) on PostgreSQL, the program groups) by one workstation at a
// time, under an advisory lock, and its version row written. Returns false
// with the error text on failure.
bool EnsureSchema(QSqlDatabase &db, QString *error = nullptr);
// The version row's value; 0 when there is none.
int SchemaVersion(QSqlDatabase &db);

// The program groups and programs of the menu: (group id, name) and
// (group id, program id, name, applicable rights add/browse/print/verify).
struct ProgramDef {
    int composeId;
    int programId;
    QString name;
    bool add, browse, print, verify;
};
QList<QPair<int, QString>> ShippedGroups();
QList<ProgramDef> ShippedPrograms();

} // namespace Orb
