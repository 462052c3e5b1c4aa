#pragma once
// 资金日报表: for each fund account and each day of a range, yesterday's
// balance, today's money in and out, today's balance and the number of
// entries, with the month's running totals. Figures are summed per account
// and day in SQL, to the cent; the balance carried into the range comes from
// the verified day ledger (which starts at the account's opening balance),
// plus the unverified entries when all entries count.

#include "data/Money.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace Orb {

struct DayReportOptions {
    QDate from;
    QDate to;                     // == from for one day
    bool verifiedOnly = true;     // only 已审核 entries (the default)
    bool transfersApart = false;  // 内部转账 money types in a column of their own
};

// Cash accounts (账号类别 现金…) come first with their subtotal, then the
// bank accounts.
enum class AccountGroup { Cash, Bank };

// One account on one day, or over a range once summarised.
struct DayReportRow {
    QDate date;                   // the day; the last day of a summarised range
    QString accountId;
    QString accountName;
    QString description;          // a bank account's note
    AccountGroup group = AccountGroup::Bank;
    Cents prior = 0;              // 昨日余额 (期初 of a range)
    Cents into = 0;               // 今日收入
    Cents out = 0;                // 今日支出
    Cents transfer = 0;           // 内部转账, net, when kept apart
    Cents today = 0;              // 今日余额 = prior + into - out + transfer
    qint64 count = 0;             // 笔数
    Cents monthInto = 0;          // 本月累计收入, up to the row's date
    Cents monthOut = 0;           // 本月累计支出
    bool warning = false;         // cash below zero or above its 库存限额
};

// Rows ordered by day, then cash before bank, then the accounts' order. An
// account has no rows before its start date (启用日期); on that day its
// 昨日余额 is its opening balance. Throws on a database error.
QList<DayReportRow> ComputeDayReport(QSqlDatabase db, const DayReportOptions &options);

// The rows of one day out of a computed range.
QList<DayReportRow> RowsOfDay(const QList<DayReportRow> &rows, const QDate &day);
// One row per account over the whole range: 期初 of its first day, the sums,
// 期末 of its last day, the month totals as of the last day.
QList<DayReportRow> SummariseRange(const QList<DayReportRow> &rows);

// A line of the printed table: an account, a group's subtotal or the total.
enum class DayReportLineKind { Account, Subtotal, Total };
struct DayReportLine {
    DayReportLineKind kind = DayReportLineKind::Account;
    QString caption;              // account name, "现金小计", "银行账小计", "合计"
    DayReportRow figures;
};
// 现金 rows and their subtotal, 银行账 rows and theirs, then 合计, for the
// rows of one day or of a summary.
QList<DayReportLine> DayReportLines(const QList<DayReportRow> &rows);

} // namespace Orb
