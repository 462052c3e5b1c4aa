/*
 * Sets up cashier test books by direct SQL and reads the ledgers back as text that can be
 * compared. LogOnCashier fixes the clock, the user and the rights, while AddAccount, AddType and
 * AddEntry insert rows and check each statement with QVERIFY. Rows and Cell turn any query into
 * one space-joined line per row, with numbers normalised, and DayRows, MonthRows and Ledgers build
 * on them. Differences and EntryStatus read the ledger check and an entry's status.
 */
#pragma once
// Accounts, journal entries and a readable picture of both ledgers for the
// posting tests.

#include "cashier/LedgerCheck.h"
#include "data/OrbFun.h"
#include "data/Settings.h"
#include "data/TestSupport.h"
#include "rights/RightsModel.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QtTest>

namespace OrbTest {

// 张三 (U01, a system user) logged on on 2026-03-15 09:00 with the add,
// browse, print and verify rights of the named 出纳记账管理 programs.
inline void LogOnCashier(const QStringList &programs)
{
    // The time is fixed before RefreshWorkDate, so the work date comes from the fixed clock.
    Orb::SetFixedNow(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    Orb::RefreshWorkDate();
    Orb::LogonUserID = QStringLiteral("U01");
    Orb::LogonUserName = QStringLiteral("张三");
    Orb::LogonSysUser = true;
    const int group = Orb::ComposeIdOf(QStringLiteral("出纳记账管理"));
    for (const QString &program : programs) {
        const int id = Orb::ProgramIdOf(program, group);
        // Each named program gets four rights, and each setting is checked.
        for (int kind : {Orb::rkAdd, Orb::rkBrowse, Orb::rkPrint, Orb::rkVerify})
            QVERIFY(Orb::SetRight(Orb::LogonUserID, group, QStringLiteral("是"), kind, id));
    }
}

inline void AddAccount(const QString &id, const QString &name, int order = 1)
{
    // New accounts hang under G001 and carry only id, name and order; callers set the other
    // columns themselves.
    QVERIFY(Orb::ExecSql(
        QStringLiteral("INSERT INTO ORB_MONEY_ACCOUNT_TABLE(MONEY_ACCOUNT_ID,PRIOR_ID,"
                       "MONEY_ACCOUNT_NAME,ORDER_ID) VALUES(%1,'G001',%2,%3)")
            .arg(Orb::QuotedStr(id), Orb::QuotedStr(name))
            .arg(order)));
}

inline void AddType(const QString &id, const QString &prior, const QString &name, int order)
{
    QVERIFY(Orb::ExecSql(QStringLiteral("INSERT INTO ORB_MONEY_INTO_OUT_TYPE_TABLE(MONEY_TYPE_ID,"
                                   "PRIOR_ID,MONEY_TYPE_NAME,ORDER_ID) VALUES(%1,%2,%3,%4)")
                        .arg(Orb::QuotedStr(id), Orb::QuotedStr(prior), Orb::QuotedStr(name))
                        .arg(order)));
}

inline void AddEntry(const QString &record, const QString &account, const QDate &date,
                     double into, double out, const QString &type = QStringLiteral("001"))
{
    // An invalid date is stored as NULL.
    const QString dateSql = date.isValid() ? Orb::DateLiteral(date) : QStringLiteral("NULL");
    // arg fills placeholders from the lowest number up. The first call fills %1 (used for both the
    // record id and the money id), %2 and %3; then into fills %4, out fills %5 and the type fills
    // %6. Every entry starts as 未审核. 'g' with 17 digits writes a double so that it reads back as
    // the same value.
    QVERIFY(Orb::ExecSql(
        QStringLiteral("INSERT INTO ORB_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,MONEY_ID,"
                       "MONEY_TYPE_ID,MONEY_ACCOUNT_ID,MONEY_DATE,MONEY_INTO_NUMBER,"
                       "MONEY_OUT_NUMBER,STATUS) VALUES(%1,%1,%6,%2,%3,%4,%5,'未审核')")
            .arg(Orb::QuotedStr(record), Orb::QuotedStr(account), dateSql)
            .arg(into, 0, 'g', 17)
            .arg(out, 0, 'g', 17)
            .arg(Orb::QuotedStr(type))));
}

inline QString Cell(const QVariant &v)
{
    // Floating values are printed with six decimals, then trailing zeros and a bare point are
    // removed, so 1500.5 reads "1500.5" and 1500.0 reads "1500".
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QString::number(v.toDouble(), 'f', 6).remove(QRegularExpression("\\.?0+$"));
    const QString t = Orb::FieldText(v);
    bool isNumber = false;
    const double d = t.toDouble(&isNumber);
    // Text that parses as a number and contains a point is normalised the same way, so "20.500"
    // reads "20.5". Whole numbers in text are left as they are.
    if (isNumber && t.contains(QLatin1Char('.')))
        return QString::number(d, 'f', 6).remove(QRegularExpression("\\.?0+$"));
    return t;
}

inline QStringList Rows(const QString &sql)
{
    QStringList out;
    auto q = Orb::OpenSql(sql);
    // The column count is taken once, from the result's record.
    const int n = q->record().count();
    while (q->next()) {
        QStringList cells;
        for (int i = 0; i < n; ++i)
            cells << Cell(q->value(i));
        out << cells.join(QLatin1Char(' '));
    }
    return out;
}

// "date prior in out today status" per day row of the account, in date order.
inline QStringList DayRows(const QString &account = QStringLiteral("001"))
{
    return Rows(QStringLiteral("SELECT MONEY_DAY_DATE,PRIOR_DAY_MONEY,INTO_DAY_MONEY,"
                               "OUT_DAY_MONEY,TODAY_DAY_MONEY,STATUS FROM ORB_MONEY_DAY_TABLE "
                               "WHERE MONEY_ACCOUNT_ID = ")
                + Orb::QuotedStr(account) + QStringLiteral(" ORDER BY MONEY_DAY_DATE"));
}

// "label start end prior in out today status" per month row, in label order.
inline QStringList MonthRows(const QString &account = QStringLiteral("001"))
{
    return Rows(QStringLiteral("SELECT MONEY_MONTH,MONEY_START_DATE,MONEY_END_DATE,"
                               "PRIOR_MONTH_MONEY,INTO_MONTH_MONEY,OUT_MONTH_MONEY,"
                               "TODAY_MONTH_MONEY,STATUS FROM ORB_MONEY_MONTH_TABLE "
                               "WHERE MONEY_ACCOUNT_ID = ")
                + Orb::QuotedStr(account) + QStringLiteral(" ORDER BY MONEY_MONTH"));
}

// Every column of both ledgers, for "nothing changed" comparisons.
inline QStringList Ledgers()
{
    // Day rows come first, then month rows, each ordered by account.
    return Rows(QStringLiteral("SELECT * FROM ORB_MONEY_DAY_TABLE ORDER BY MONEY_ACCOUNT_ID,"
                               "MONEY_DAY_DATE"))
           + Rows(QStringLiteral("SELECT * FROM ORB_MONEY_MONTH_TABLE ORDER BY MONEY_ACCOUNT_ID,"
                                 "MONEY_MONTH"));
}

// What the ledger check reports, one line a difference.
inline QStringList Differences()
{
    QStringList out;
    // One line for each difference that CheckLedgers reports.
    for (const Orb::LedgerDifference &d : Orb::CheckLedgers())
        out << d.text();
    return out;
}

inline QString EntryStatus(const QString &record)
{
    return Orb::GetSqlText(QStringLiteral("SELECT STATUS FROM ORB_INTO_OUT_MONEY_TABLE "
                                          "WHERE MONEY_RECORD_ID = ")
                           + Orb::QuotedStr(record));
}

} // namespace OrbTest
