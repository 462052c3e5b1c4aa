#pragma once
// The statements of outdated-data deletion and their run: all of them in one
// transaction, so a failure part-way deletes nothing, then the tables packed.

#include <QString>
#include <QStringList>

namespace Orb {

enum class TDeleteChoice { Year = 0, Account = 1, Employees = 2, Everything = 3 };

// The statements of the choice; value is the year (digits) or the account id.
// The year choice takes the journal, day and month rows of that year and of
// every earlier one, so no ledger row is left without its predecessors' kind,
// and first makes each account's opening balance what the deleted years left,
// dated the first day of the next year, so the ledgers still check clean.
QStringList DeleteDataStatements(TDeleteChoice choice, const QString &value = QString());

// What the year or account choice would delete, counted before asking.
struct DeletionCounts {
    qint64 entries = 0;
    qint64 days = 0;
    qint64 months = 0;
    bool empty() const { return entries == 0 && days == 0 && months == 0; }
};
DeletionCounts CountDeletion(TDeleteChoice choice, const QString &value);
// "将删除2024年及以前的N条借贷记录、M条日台账、K条月台账，是否继续？" and the
// account's counterpart naming the account.
QString DeletionQuestion(TDeleteChoice choice, const QString &what, const DeletionCounts &c);
// Runs them in one transaction and packs the tables; errors propagate.
void RunDeleteData(const QStringList &statements);

} // namespace Orb
