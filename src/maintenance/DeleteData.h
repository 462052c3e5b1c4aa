#pragma once
// The statements of outdated-data deletion and their run: all of them in one
// transaction, so a failure part-way deletes nothing, then the tables packed.

#include <QStringList>

namespace Orb {

enum class TDeleteChoice { Year = 0, Account = 1, Employees = 2, Everything = 3 };

// The statements of the choice; value is the year (digits) or the account id.
QStringList DeleteDataStatements(TDeleteChoice choice, const QString &value = QString());
// Runs them in one transaction and packs the tables; errors propagate.
void RunDeleteData(const QStringList &statements);

} // namespace Orb
