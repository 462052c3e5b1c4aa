#pragma once
// Journal entries of a bank account matched with the lines of its statement.
// The automatic match never guesses: it pairs an entry and a line of the same
// amount and direction when they share a reference (a cheque or voucher
// number, the bank's serial), then when each is the only candidate of the
// other within ±N days; where several candidates remain they are suggested to
// the user, never matched. The pure functions work on items in memory; the
// store functions read the open items of an account and keep the matches.

#include "data/Money.h"
#include "reconcile/StatementImport.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace Orb {

// A verified journal entry of the bank account: its direction and amount
// from its into/out columns (money into the account is money the bank received).
struct BookItem {
    QString recordId;
    QDate date;
    Cents amount = 0;
    BankDirection direction = BankDirection::In;
    QString text;   // 记录编号, 摘要 and the other texts, where a reference may be written
    Cents signedAmount() const { return direction == BankDirection::In ? amount : -amount; }
};

struct BankItem {
    int lineId = 0;
    QDate date;
    Cents amount = 0;
    BankDirection direction = BankDirection::In;
    QString serial, summary;
    Cents signedAmount() const { return direction == BankDirection::In ? amount : -amount; }
};

enum class MatchKind { Reference, AmountDate, Manual };
QString MatchKindText(MatchKind kind);   // 票号, 金额日期, 手工

struct MatchSet {
    QStringList records;
    QList<int> lines;
    MatchKind kind = MatchKind::Manual;
};

struct MatchSuggestion {
    QString recordId;
    int lineId = 0;
};

struct AutoMatchOutcome {
    QList<MatchSet> matches;              // one entry and one line each
    QList<MatchSuggestion> suggestions;   // every candidate pair left open
};

AutoMatchOutcome AutoMatch(const QList<BookItem> &books, const QList<BankItem> &lines, int days);

// The reference tokens of a text: runs of six or more letters and digits
// holding a digit (cheque numbers, serials, voucher numbers).
QStringList ReferenceTokens(const QString &text);

// Auto-clear: the open items (signed cents) whose sum is `target`, by a
// bounded search. Reached when exactly one set is found; ambiguous when two
// sets are, or when the search ran out of its bound before deciding.
enum class ClearState { Reached, NotReachable, Ambiguous };
struct ClearResult {
    ClearState state = ClearState::NotReachable;
    QList<int> indexes;   // the items of the set found (Reached), ascending
};
ClearResult ClearToBalance(const QList<Cents> &items, Cents target, qint64 maxSteps = 2'000'000);

// --- the store ---------------------------------------------------------

struct OpenItems {
    QList<BookItem> books;
    QList<BankItem> lines;
};
// The account's verified entries and statement lines that are in no match,
// up to `until` when it is valid.
// The open items of an account: its verified entries from the month of its
// first statement line on (the earlier ones are in that statement's
// opening balance; 期初未达账项 say which are not), its statement lines and
// its opening items, none matched.
OpenItems ReadOpenItems(QSqlDatabase db, const QString &accountId, const QDate &until = QDate());
// The date an account reconciles from: the first day of the month of its
// first statement line (statements come a month at a time, and an entry of
// that month may reach the bank days later).
QDate ReconcileStartDate(const QList<StoredLine> &lines);

struct AutoMatchRun {
    AutoMatchOutcome outcome;
    OpenItems open;   // what was open before the match, to show both sides of each pair
    QString refusal;
};
// Matches the open items of the account and keeps the matches (one transaction).
AutoMatchRun RunAutoMatch(QSqlDatabase db, const QString &accountId, int days, const QString &user);

// Matches the chosen entries and lines by hand: their sums must be equal and
// each must still be open. Empty on success, otherwise why not.
QString MatchByHand(QSqlDatabase db, const QString &accountId, const QStringList &records,
                    const QList<int> &lines, const QString &user);
// Undoes the match the entry or line belongs to.
QString UnmatchRecord(QSqlDatabase db, const QString &accountId, const QString &recordId);
QString UnmatchLine(QSqlDatabase db, const QString &accountId, int lineId);

// Auto-clear to the statement's balance at `date`: the open journal entries
// (and opening book items) up to the date whose sum brings the book's cleared
// balance to the bank's balance. When exactly one set does, it is matched
// with the open statement lines up to the date (one transaction).
struct AutoClearRun {
    ClearState state = ClearState::NotReachable;
    Cents target = 0;       // what the cleared entries must add up to
    Cents bankBalance = 0;
    QStringList records;    // the entries cleared (Reached)
    QString refusal;        // nothing was searched, or the match was refused
    QString message() const;   // the outcome in words, for the window and the command line
};
AutoClearRun AutoClearToBalance(QSqlDatabase db, const QString &accountId, const QDate &date,
                                const QString &user);

struct StoredMatch {
    int matchId = 0;
    QString kind;
    QStringList records;
    QList<int> lines;
};
QList<StoredMatch> ReadMatches(QSqlDatabase db, const QString &accountId);

} // namespace Orb
