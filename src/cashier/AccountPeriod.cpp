/*
 * Works out ledger months from a closing day stored as a database setting. Calendar months apply
 * whenever the setting is absent or out of range.
 */
#include "cashier/AccountPeriod.h"

#include "data/Database.h"
#include "data/OrbFun.h"
#include "data/RunTime.h"

#include <QSqlQuery>
#include <cmath>

namespace Orb {

QString LedgerPeriod::firstText() const
{
    return first.toString(kShortDateFormat);
}

QString LedgerPeriod::lastText() const
{
    return last.toString(kShortDateFormat);
}

QString MonthLabel(int year, int month)
{
    // Both parts are zero-padded: year 987 and month 3 give 0987年03月.
    return QStringLiteral("%1年%2月")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'));
}

int ClosingDayFromText(const QString &text)
{
    // Rounding comes first: 31.4 gives 31, while 31.6 rounds to 32 and so gives 0.
    const double n = std::round(TextToNumber(text));
    // Anything outside a month's days means calendar months.
    return (n >= 1 && n <= 31) ? int(n) : 0;
}

int ReadClosingDay(QSqlDatabase db)
{
    QSqlQuery q = Database::Exec(
        db, QStringLiteral("SELECT AUTO_ID FROM SYS_ID_TABLE WHERE NAME_ID = ")
                + QuotedStr(kClosingDaySetting));
    // A missing setting also gives 0, meaning calendar months.
    return q.next() ? ClosingDayFromText(FieldText(q.value(0))) : 0;
}

LedgerPeriod AccountPeriod(const QDate &date, int n)
{
    const int y = date.year();
    const int m = date.month();
    LedgerPeriod p;
    // These are the same bounds ClosingDayFromText keeps.
    if (n <= 0 || n >= 32) {
        p.first = QDate(y, m, 1);
        p.last = QDate(y, m, date.daysInMonth());
        p.label = MonthLabel(y, m);
    } else if (date.day() > n) {
        // After the closing day: the movement belongs to the following month.
        p.first = QDate(y, m, n).addDays(1);
        // With closing day 25 and a date on the 28th, the period runs from the 26th to the 25th of
        // the next month, capped at that month's last day. It takes the next month's label.
        const QDate next = QDate(y, m, 1).addMonths(1);
        p.last = QDate(next.year(), next.month(), qMin(n, next.daysInMonth()));
        p.label = MonthLabel(next.year(), next.month());
    } else {
        p.last = QDate(y, m, qMin(n, date.daysInMonth()));
        p.label = MonthLabel(y, m);
        const QDate prior = QDate(y, m, 1).addMonths(-1);
        // A closing day at or past the prior month's length, such as 30 after a 28-day month,
        // starts the period on the 1st instead.
        p.first = n < prior.daysInMonth() ? QDate(prior.year(), prior.month(), n).addDays(1)
                                          : QDate(y, m, 1);
    }
    return p;
}

LedgerPeriod AccountPeriod(const QDate &date)
{
    return AccountPeriod(date, ReadClosingDay(Database::Connection()));
}

} // namespace Orb
