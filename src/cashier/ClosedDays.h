#pragma once
// A closed day (日结) of a fund account is its verified day row: every date of
// the account on or before its latest verified day row is closed. No entry
// dated in a closed day may be added, changed, deleted, verified or
// un-verified, and no ledger row of it changed. Every path that changes an
// entry asks here once it holds the account's posting lock, so a close and a
// posting into that day never both succeed.

#include "cashier/LedgerRules.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace Orb {

class TOrbQuery;

enum class EntryChange { Add, Edit, Delete, Verify, Unverify, LedgerRow };

// The account's latest closed day; invalid when none is closed.
QDate LatestClosedDay(QSqlDatabase db, const QString &accountId);

// "账款日期2026-03-05该日已日结，不能审核该项收支记录（…）" when the change may
// not touch that date of the account, else what a guard another library added
// says, else empty.
// `recordId` names the entry changed when there is one (not for a new entry
// or a ledger row), for the guards that keep particular entries.
QString ClosedDayRefusal(QSqlDatabase db, const QString &accountId, const QDate &date,
                         EntryChange change, const QString &recordId = QString());

// A further rule on the entries of an account (a closed reconciliation, …):
// the refusal text, empty when the change may happen.
using EntryDateGuard = std::function<QString(QSqlDatabase, const QString &accountId, const QDate &,
                                             EntryChange, const QString &recordId)>;
void AddEntryDateGuard(EntryDateGuard guard);

// Makes the query's own writes and deletes of journal entries lock the
// accounts involved and refuse a stored or new date in a closed day.
void GuardJournalWrites(TOrbQuery *query);
// The same for the day or month rows of the ledger window and its editors:
// a day row's status is closed and reopened only by closing the day.
void GuardLedgerWrites(TOrbQuery *query, LedgerMode mode);

} // namespace Orb
