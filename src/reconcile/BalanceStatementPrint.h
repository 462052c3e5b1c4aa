#pragma once
// The printed 余额调节表 (银行存款余额调节表): the print-table window's built-in
// template (the user may change it or add others of the group) over the
// statement's header figures as the master record and its two sides, line by
// line, as the detail rows. The template prints the company, the account, its
// bank and number, the statement date and 单位：元 at the top, the book side on
// the left and the bank side on the right with the items of each class under
// it, and the lines for 编制 / 审核 / 日期 at the foot.

#include "reconcile/BalanceStatement.h"

#include <QByteArray>

class QObject;
class QWidget;

namespace Orb {

class TMemoryDataSet;

inline const QString kBalanceStatementPrintGroup = QStringLiteral("BankReconcileForm");

// The built-in 银行存款余额调节表 template stream.
QByteArray BalanceStatementTemplateBody();
// Registers the built-in template when the group has none (a new book, or a
// book made before the statement printed through the print-table window).
void EnsureBalanceStatementTemplate();

// The statement's header figures as the report's master record ("M") and
// its two sides line by line ("D"), the adjusted balances on the last line.
TMemoryDataSet *BalanceStatementMaster(const BalanceStatement &s, QObject *parent);
TMemoryDataSet *BalanceStatementDetail(const BalanceStatement &s, QObject *parent);

// The print-table window over the statement.
void PrintBalanceStatement(const BalanceStatement &s, QWidget *parent);
// The first template of the group into a PDF (put in place only when
// complete); false when it could not be written (the reason was shown).
bool WriteBalanceStatementPdf(const BalanceStatement &s, const QString &fileName);

} // namespace Orb
