#pragma once
// The printed 现金盘点表 of a stored count: the print-table window's built-in
// template (the user may change it or add others of the group) over the
// count as the master record and its denominations as the detail rows.

#include "cashday/CashCount.h"

#include <QByteArray>

class QWidget;

namespace Orb {

class TMemoryDataSet;

inline const QString kCashCountPrintGroup = QStringLiteral("CashCountForm");

// The built-in 现金盘点表 template stream.
QByteArray CashCountTemplateBody();
// Registers the built-in template when the group has none (a new book, or a
// book made before the cash count).
void EnsureCashCountTemplate();

// The count as the report's master record ("M") and its lines ("D").
TMemoryDataSet *CashCountMaster(const StoredCashCount &count, QObject *parent);
TMemoryDataSet *CashCountDetail(const StoredCashCount &count, QObject *parent);

// The print-table window over the count.
void PrintCashCount(const StoredCashCount &count, QWidget *parent);
// The first template of the group into a PDF; false when it could not be
// written (the reason was shown).
bool WriteCashCountPdf(const StoredCashCount &count, const QString &fileName);

} // namespace Orb
