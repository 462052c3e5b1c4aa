#pragma once
// The ledger window's rules without a window: the columns of the day and
// month grids, their print fields, the statement of each list, and the
// record rules the row editors save under.

#include "components/RecordRules.h"
#include "forms/ExcelFields.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace Orb {

class TOrbQuery;

enum class LedgerMode { Day, Month };

// The column names of a mode's ledger rows.
struct LedgerColumns {
    QString table;
    QString period;   // MONEY_DAY_DATE or MONEY_MONTH
    QString prior;
    QString into;
    QString out;
    QString closing;
    QStringList amounts() const { return {prior, into, out, closing}; }
};
LedgerColumns LedgerColumnsOf(LedgerMode mode);

struct LedgerLayout {
    TFieldsDataArray fields;
    TExcelFieldArray printFields;
};
LedgerLayout BuildLedgerLayout(LedgerMode mode, bool financeFormat);

// The rows of every account (code 'G001') or of one, in time order and then
// in account order.
QString LedgerStatement(LedgerMode mode, const QString &find, const QString &accountCode);
// Account name, day or month label and closing balance of the same rows, by
// account and then in time order: the lines of the balance chart.
QString LedgerBalanceStatement(LedgerMode mode, const QString &find,
                               const QString &accountCode);

// One row per account and day or month: the duplicate check.
TCheckDataArray LedgerChecks(LedgerMode mode);
// "未审核", the creator and, for a new row, the working day or its month.
TInsertDataArray LedgerInsertData(LedgerMode mode);

// "2026年03月" for a date.
QString MonthLabel(const QDate &date);

// The four amounts of the row being saved, each read with the amount parser
// and stored as a number to the cent.
void NormaliseLedgerAmounts(TOrbQuery *query, LedgerMode mode);

// round(prior + in − out) from the texts of the three inputs; empty text is 0.
QString ClosingText(const QString &prior, const QString &into, const QString &out);

} // namespace Orb
