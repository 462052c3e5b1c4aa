/*
 * Computes the balance reconciliation statement of one account at a date and derives its adjusted
 * balances and CSV lines from it. ComputeBalanceStatement reads the account's opening record, its
 * bank details, its stored statement lines, its verified journal entries, its opening items and
 * its matches. A match clears its members only when every member has a valid date on or before the
 * statement date. Entries, lines and opening items left uncleared are sorted into the four
 * ItemClass lists. The sum, bookAdjusted, bankAdjusted and csvLines members then work only from
 * those lists and the two balances.
 */
#include "reconcile/BalanceStatement.h"

#include "cashday/DayReport.h"
#include "cashier/LedgerValues.h"
#include "cashier/OpeningBalance.h"
#include "cashier/Posting.h"
#include "data/Database.h"
#include "data/OrbFun.h"
#include "reconcile/Matching.h"
#include "reconcile/OpeningItems.h"
#include "reconcile/StatementImport.h"

#include <QHash>
#include <QSqlQuery>

namespace Orb {

namespace {

// Reads the column as text first; when ParseCents gives no value, the QVariant's double is
// converted by CentsOf instead, so both text and numeric columns yield cents.
Cents StoredCents(const QVariant &value)
{
    const std::optional<Cents> cents = ParseCents(FieldText(value));
    return cents ? *cents : CentsOf(value.toDouble());
}

// The book balance at the end of the day: the verified ledger as the daily
// fund report shows it (the opening balance included).
Cents BookBalance(QSqlDatabase db, const QString &accountId, const QDate &date)
{
    // Runs the daily fund report for the single day date..date and takes this account's row; its
    // today figure is the end-of-day book balance.
    DayReportOptions options;
    options.from = options.to = date;
    for (const DayReportRow &row : ComputeDayReport(db, options))
        if (row.accountId == accountId)
            return row.today;
    // Before the account's start date it held nothing yet.
    return 0;
}

} // namespace

// BookOutBankNot breaks out of the switch and shares the final return, so any value that matches
// none of the three cases also gets the 企业已付、银行未付 text.
QString ItemClassText(ItemClass c)
{
    switch (c) {
    case ItemClass::BankInBookNot:
        return QStringLiteral("银行已收、企业未收");
    case ItemClass::BankOutBookNot:
        return QStringLiteral("银行已付、企业未付");
    case ItemClass::BookInBankNot:
        return QStringLiteral("企业已收、银行未收");
    case ItemClass::BookOutBankNot:
        break;
    }
    return QStringLiteral("企业已付、银行未付");
}

// The class's enum value indexes items, so the enum order must stay in step with the four lists;
// an empty class sums to 0.
Cents BalanceStatement::sum(ItemClass c) const
{
    Cents total = 0;
    for (const OutstandingItem &i : items[int(c)])
        total += i.amount;
    return total;
}

Cents BalanceStatement::bookAdjusted() const
{
    return bookBalance + sum(ItemClass::BankInBookNot) - sum(ItemClass::BankOutBookNot);
}

// Mirrors bookAdjusted for the bank side; agrees compares the two results cent for cent.
Cents BalanceStatement::bankAdjusted() const
{
    return bankBalance + sum(ItemClass::BookInBankNot) - sum(ItemClass::BookOutBankNot);
}

// Eight lines in statement order: the book balance, its two adjustments and the adjusted book
// balance, then the same four for the bank, each amount written by CentsText after a comma.
QStringList BalanceStatement::csvLines() const
{
    const auto line = [](const QString &name, Cents c) { return name + QLatin1Char(',') + CentsText(c); };
    return {line(QStringLiteral("企业银行存款日记账余额"), bookBalance),
            line(QStringLiteral("银行已收企业未收"), sum(ItemClass::BankInBookNot)),
            line(QStringLiteral("银行已付企业未付"), sum(ItemClass::BankOutBookNot)),
            line(QStringLiteral("企业调节后的存款余额"), bookAdjusted()),
            line(QStringLiteral("银行对账单余额"), bankBalance),
            line(QStringLiteral("企业已收银行未收"), sum(ItemClass::BookInBankNot)),
            line(QStringLiteral("企业已付银行未付"), sum(ItemClass::BookOutBankNot)),
            line(QStringLiteral("银行调节后的存款余额"), bankAdjusted())};
}

// The latest import by IMPORT_ID with a non-empty number supplies the account number; the latest
// cheque book by BOOK_ID supplies the bank name and, only when no import gave a number, the number
// too. Fields stay as they were when no row is found.
void ReadBankOfAccount(QSqlDatabase db, BalanceStatement *statement)
{
    BalanceStatement &s = *statement;
    const QString &accountId = s.accountId;
    QSqlQuery number = Database::ExecBound(
        db, QStringLiteral("SELECT BANK_ACCOUNT_NUMBER FROM ORB_BANK_IMPORT_TABLE WHERE MONEY_ACCOUNT_ID = ? "
                           "AND BANK_ACCOUNT_NUMBER <> '' ORDER BY IMPORT_ID DESC"),
        {accountId});
    if (number.next())
        s.bankAccountNumber = number.value(0).toString();
    QSqlQuery book = Database::ExecBound(
        db, QStringLiteral("SELECT BANK_NAME, BANK_ACCOUNT_NUMBER FROM ORB_CHEQUE_BOOK_TABLE WHERE "
                           "MONEY_ACCOUNT_ID = ? ORDER BY BOOK_ID DESC"),
        {accountId});
    if (book.next()) {
        s.bankName = book.value(0).toString();
        if (s.bankAccountNumber.isEmpty())
            s.bankAccountNumber = book.value(1).toString();
    }
}

BalanceStatementResult ComputeBalanceStatement(QSqlDatabase db, const QString &accountId,
                                               const QDate &date)
{
    // On either refusal the result is returned with the statement only partly filled, so callers
    // must check ok before using it.
    BalanceStatementResult r;
    BalanceStatement &s = r.statement;
    s.accountId = accountId;
    s.date = date;
    const AccountOpening opening = ReadAccountOpening(db, accountId);
    if (!opening.found) {
        r.refusal = QStringLiteral("资金账号%1不存在").arg(accountId);
        return r;
    }
    s.accountName = opening.name;
    ReadBankOfAccount(db, &s);

    // Every line up to the date, the last with a balance giving the bank's.
    const QList<StoredLine> stored = ReadStatementLines(db, accountId);
    // Holds pointers into stored, so the entries are only usable while stored lives in this call;
    // lineDate uses it to find a line's date by ID.
    QHash<int, const StoredLine *> lineById;
    bool haveBalance = false;
    // The account reconciles from the month of its first statement line on:
    // earlier entries are in that statement's opening balance.
    const QDate start = ReconcileStartDate(stored);
    for (const StoredLine &l : stored) {
        lineById.insert(l.id, &l);
        if (l.line.date <= date && l.line.balance) {
            s.bankBalance = *l.line.balance;
            haveBalance = true;
        }
    }
    if (!haveBalance) {
        r.refusal = QStringLiteral("资金账号“%1”没有%2以前带余额的银行对账单")
                        .arg(s.accountName, date.toString(Qt::ISODate));
        return r;
    }
    // Read only once the bank balance is known, so a refused statement never runs the day report.
    s.bookBalance = BookBalance(db, accountId, date);

    // The dates of every verified entry, and the members of each match.
    QHash<QString, QDate> entryDate;
    QList<QPair<QString, OutstandingItem>> entries;
    // Every verified entry is read, even ones the statement will not list, so that entryDate knows
    // the dates of all match members.
    QSqlQuery q = Database::ReadBound(
        db,
        QStringLiteral("SELECT MONEY_RECORD_ID,MONEY_DATE,MONEY_INTO_NUMBER,MONEY_OUT_NUMBER,MONEY_ID,"
                       "MONEY_TEXT_FIELD1 FROM ORB_INTO_OUT_MONEY_TABLE WHERE MONEY_ACCOUNT_ID = ? AND STATUS = ? "
                       "ORDER BY MONEY_DATE, MONEY_RECORD_ID"),
        {accountId, kStatusVerified});
    while (q.next()) {
        OutstandingItem i;
        i.recordId = q.value(0).toString();
        i.date = FieldDate(q.value(1));
        entryDate.insert(i.recordId, i.date);
        // The net of the in and out columns picks the side: e.g. in 0, out 350.00 gives −350.00,
        // listed as an out item of 350.00. Zero nets, undated entries, entries after date and
        // entries before the start month are left out of the items but keep their date in
        // entryDate.
        const Cents net = StoredCents(q.value(2)) - StoredCents(q.value(3));
        if (net == 0 || !i.date.isValid() || i.date > date || i.date < start)
            continue;
        i.amount = std::abs(net);
        // The text joins the ID column and the first text field; when both are blank the record ID
        // is shown instead.
        i.text = QStringList{q.value(4).toString(), q.value(5).toString()}.join(QLatin1Char(' ')).trimmed();
        if (i.text.isEmpty())
            i.text = i.recordId;
        entries << qMakePair(net > 0 ? QStringLiteral("in") : QStringLiteral("out"), i);
    }
    // The opening items stand with the entries and lines they wait for.
    QHash<int, QDate> openingLineDate;
    // Opening items register their dates under the same keys matches use: book-side ones beside
    // real entry IDs, bank-side ones in openingLineDate.
    const QList<OpeningItem> openingItems = ReadOpeningItems(db, accountId);
    for (const OpeningItem &o : openingItems) {
        if (o.side == OpeningSide::Book)
            entryDate.insert(o.recordId(), o.date);
        else
            openingLineDate.insert(o.lineId(), o.date);
    }
    // A negative ID is looked up among the opening items' lines, any other among the stored lines;
    // an unknown ID yields an invalid date, which keeps its match from counting as within the
    // date.
    const auto lineDate = [&](int line) {
        return line < 0 ? openingLineDate.value(line)
                        : lineById.contains(line) ? lineById.value(line)->line.date : QDate();
    };
    QSet<QString> clearedRecords;
    QSet<int> clearedLines;
    // E.g. a match of a 30 June entry and a 2 July line does not clear at 30 June, so both members
    // stay outstanding; only matches within the date are recorded in clearedMatches.
    for (const StoredMatch &m : ReadMatches(db, accountId)) {
        bool within = true;
        for (const QString &rec : m.records)
            within = within && entryDate.value(rec).isValid() && entryDate.value(rec) <= date;
        for (int line : m.lines)
            within = within && lineDate(line).isValid() && lineDate(line) <= date;
        if (!within)
            continue;
        s.clearedMatches << m.matchId;
        for (const QString &rec : m.records)
            clearedRecords.insert(rec);
        for (int line : m.lines)
            clearedLines.insert(line);
    }
    // Uncleared entries go to the book-only classes by the direction recorded when they were read.
    for (const auto &[direction, item] : entries)
        if (!clearedRecords.contains(item.recordId))
            s.items[int(direction == QLatin1String("in") ? ItemClass::BookInBankNot : ItemClass::BookOutBankNot)]
                << item;
    // Every stored line up to the date that no clearing match holds becomes a bank-only item,
    // classed by its direction; its text joins the serial and summary.
    for (const StoredLine &l : stored) {
        if (l.line.date > date || clearedLines.contains(l.id))
            continue;
        OutstandingItem i;
        i.lineId = l.id;
        i.date = l.line.date;
        i.amount = l.line.amount;
        i.text = QStringList{l.line.serial, l.line.summary}.join(QLatin1Char(' ')).trimmed();
        s.items[int(l.line.direction == BankDirection::In ? ItemClass::BankInBookNot : ItemClass::BankOutBookNot)]
            << i;
    }
    // Uncleared opening items dated on or before date join the class their itemClass gives, tagged
    // 期初未达账项 and followed by their own text when they have any.
    for (const OpeningItem &o : openingItems) {
        if (o.date > date || clearedRecords.contains(o.recordId()) || clearedLines.contains(o.lineId()))
            continue;
        OutstandingItem i;
        if (o.side == OpeningSide::Book)
            i.recordId = o.recordId();
        else
            i.lineId = o.lineId();
        i.date = o.date;
        i.amount = o.amount;
        i.text = QStringLiteral("期初未达账项") + (o.text.isEmpty() ? QString() : QLatin1Char(' ') + o.text);
        s.items[int(o.itemClass())] << i;
    }
    return r;
}

} // namespace Orb
