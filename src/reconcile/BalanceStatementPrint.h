#pragma once
// The balance reconciliation statement printed through the report engine on
// its built-in template: the header (company, bank account, statement date,
// 单位：元), the book side on the left and the bank side on the right with the
// items of each class, and the lines for 编制 / 审核 / 日期 at the foot.

#include "reconcile/BalanceStatement.h"

namespace Orb {

// Writes the PDF (replacing the file only when complete); false with a
// warning shown when it cannot be written.
bool PrintBalanceStatementPdf(const BalanceStatement &s, const QString &fileName);

} // namespace Orb
