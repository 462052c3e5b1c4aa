#pragma once
// Bank statements read from the files banks export and kept per fund
// account: CSV (GBK or UTF-8), .xlsx, .xls, MT940 and CAMT.053. Every line is
// checked against the file's running balance, and a line already imported is
// known by its duplicate key, so that an overlapping download adds only the
// lines that are new.

#include "data/Money.h"
#include "reconcile/StatementProfile.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace Orb {

enum class BankDirection { In, Out };   // money received / paid out by the company

struct StatementLine {
    QDate date;
    QString time;             // "hh:mm:ss" when the file has it
    QString serial;           // the bank's serial number (流水号) when the file has it
    Cents amount = 0;         // always positive; the direction says which way
    BankDirection direction = BankDirection::In;
    std::optional<Cents> balance;   // the account's balance after the line
    QString counterName, counterAccount, summary;
    int fileRow = 0;          // the line of the file (or row of the sheet), for messages

    Cents signedAmount() const { return direction == BankDirection::In ? amount : -amount; }
    // The bank's serial when there is one, otherwise date, time, amount,
    // direction, balance after and counterparty account together.
    QString dupKey() const;
};

struct ParsedStatement {
    QString format;            // "CSV", "XLSX", "XLS", "MT940", "CAMT.053"
    QString profileName;       // the layout of a tabular file
    QString accountNumber;     // as the file names it; empty when it does not
    QList<StatementLine> lines;
    std::optional<Cents> opening, closing;   // balances before the first and after the last line
    QString refusal;           // why the file cannot be read; empty when it was
    bool ok() const { return refusal.isEmpty(); }
};

// The text of a CSV file: UTF-8 when it has the mark or is valid UTF-8, else GBK.
QString DecodeStatementText(const QByteArray &bytes);
// Rows of cells of a CSV text (quotes, doubled quotes and embedded line breaks).
QList<QStringList> SplitCsv(const QString &text);

// A table of cells (CSV rows or a sheet): the header row found by the
// profile's captions (or the first built-in/saved layout that fits when
// `profile` is empty), the account number read from the block above it.
ParsedStatement ParseStatementTable(const QList<QStringList> &rows,
                                    const QList<StatementProfile> &profiles);
ParsedStatement ParseMt940(const QString &text);
ParsedStatement ParseCamt053(const QByteArray &xml);
// The cells of a tabular statement file (.xls, .xlsx or CSV), for laying out
// a profile of a file no known layout fits; empty with `error` set when the
// file cannot be read.
QList<QStringList> ReadStatementRows(const QString &path, QString *error);
// The file by its content: an OLE2 workbook (.xls), a zip (.xlsx), CAMT XML,
// MT940 tags, else CSV.
ParsedStatement ParseStatementFile(const QString &path, const QList<StatementProfile> &profiles);

struct StatementImportResult {
    int added = 0;
    int skipped = 0;
    int importId = 0;
    QString warning;   // the opening balance does not follow the last import's closing one
    QString refusal;
    bool ok() const { return refusal.isEmpty(); }
};

// Reads the file and keeps its new lines for the fund account in one
// transaction; `profileName` forces a layout of a tabular file. Nothing is
// stored when the file is refused or holds no new line.
StatementImportResult ImportStatementFile(QSqlDatabase db, const QString &accountId,
                                          const QString &path, const QString &profileName,
                                          const QString &user);
// The same for lines already read (the window's preview, the tests).
StatementImportResult ImportStatement(QSqlDatabase db, const QString &accountId,
                                      const ParsedStatement &statement, const QString &fileName,
                                      const QString &user);

// The stored lines of the account in date order.
struct StoredLine {
    int id = 0;
    StatementLine line;
};
QList<StoredLine> ReadStatementLines(QSqlDatabase db, const QString &accountId);

} // namespace Orb
