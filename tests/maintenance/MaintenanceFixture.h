/*
 * Builds and inspects a fixed book for the maintenance tests through whatever database connection
 * is currently open. FillBook inserts the rows. WriteTemplate and ReadTemplate handle the body
 * file BX0001 in the connection's data directory. Dump renders the tables in kTables, followed by
 * that file's bytes, as one string, so two states of the book compare with a single string
 * equality. Every helper uses the connection as it is linked at the time of the call, so a test
 * must open the database before calling any of them.
 */
#pragma once
// A small book for the maintenance tests: two fund accounts, journal, day
// and month rows over 2009 to 2011, employees, a document row and a
// template body file beside the database; and the dump that compares them.

#include "data/Database.h"
#include "data/OrbFun.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace MaintenanceTest {

// Dump writes the tables in this order, and a table missing from this list is compared by no test
// that relies on Dump.
inline const QStringList kTables{
    "ORB_MONEY_ACCOUNT_TABLE", "ORB_INTO_OUT_MONEY_TABLE", "ORB_MONEY_DAY_TABLE",
    "ORB_MONEY_MONTH_TABLE",   "ORB_EMPLOYEE_TABLE",       "ORB_EMPLOYEE_MASTER_FILE_TABLE",
    "SYS_PRINT_NAME_TABLE",    "ORB_INTO_OUT_MONEY_SUM_TABLE"};

inline void FillBook()
{
    using Orb::ExecSqlOrThrow;
    ExecSqlOrThrow("INSERT INTO ORB_MONEY_ACCOUNT_TABLE(MONEY_ACCOUNT_ID,MONEY_ACCOUNT_NAME,"
                   "ORDER_ID) VALUES('A1','现金',1)");
    ExecSqlOrThrow("INSERT INTO ORB_MONEY_ACCOUNT_TABLE(MONEY_ACCOUNT_ID,MONEY_ACCOUNT_NAME,"
                   "ORDER_ID) VALUES('A2','工商银行',2)");
    // Counts across both loops, so the journal gets ids R1 to R8 in account-then-date order, and
    // the day and month rows carry the same counter as their amount.
    int n = 0;
    for (const char *account : {"A1", "A2"}) {
        for (const char *date : {"2009-05-01", "2010-06-01", "2010-12-31", "2011-01-02"}) {
            const QString a = QLatin1String(account), d = QLatin1String(date);
            ExecSqlOrThrow(QStringLiteral("INSERT INTO ORB_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,"
                                          "MONEY_ACCOUNT_ID,MONEY_DATE,MONEY_INTO_NUMBER) "
                                          "VALUES('R%1','%2','%3',%4.25)")
                               .arg(++n).arg(a, d).arg(n * 100));
            ExecSqlOrThrow(QStringLiteral("INSERT INTO ORB_MONEY_DAY_TABLE(MONEY_ACCOUNT_ID,"
                                          "MONEY_DAY_DATE,TODAY_DAY_MONEY) VALUES('%1','%2',%3)")
                               .arg(a, d).arg(n));
            // d.left(7) keeps the year and month, so "2010-12-31" becomes "2010-12". The four
            // dates fall in four different months, so each account gets four month rows.
            ExecSqlOrThrow(QStringLiteral("INSERT INTO ORB_MONEY_MONTH_TABLE(MONEY_ACCOUNT_ID,"
                                          "MONEY_MONTH,TODAY_MONTH_MONEY) VALUES('%1','%2',%3)")
                               .arg(a, d.left(7)).arg(n));
        }
    }
    ExecSqlOrThrow("INSERT INTO ORB_EMPLOYEE_TABLE(EMPLOYEE_RECORD_ID,EMPLOYEE_ID,EMPLOYEE_NAME) "
                   "VALUES('E1','001','张三')");
    // The doubled quote is SQL escaping: the stored name holds one apostrophe, and a dump and
    // restore must keep it intact.
    ExecSqlOrThrow("INSERT INTO ORB_EMPLOYEE_TABLE(EMPLOYEE_RECORD_ID,EMPLOYEE_ID,EMPLOYEE_NAME) "
                   "VALUES('E2','002','O''Brien')");
    ExecSqlOrThrow("INSERT INTO ORB_EMPLOYEE_MASTER_FILE_TABLE(FILE_RECORD_ID,EMPLOYEE_RECORD_ID,"
                   "FILE_TITLE_NAME) VALUES('F1','E1','劳动合同.pdf')");
    ExecSqlOrThrow("INSERT INTO ORB_INTO_OUT_MONEY_SUM_TABLE(MONEY_TYPE_ID,MONEY_SUM_NUMBER) "
                   "VALUES('T1',9)");
    // The PRINT_ID value is the file name that WriteTemplate and ReadTemplate use, which ties this
    // row to the template body stored beside the database.
    ExecSqlOrThrow("INSERT INTO SYS_PRINT_NAME_TABLE(PRINT_INDEX,PRINT_ID,PRINT_NAME) "
                   "VALUES('借贷记录','BX0001','收款单')");
}

inline void WriteTemplate(const QByteArray &body)
{
    QFile f(QDir(Orb::Database::Link().dataDir).filePath("BX0001"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(body);
}

inline QByteArray ReadTemplate()
{
    QFile f(QDir(Orb::Database::Link().dataDir).filePath("BX0001"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every row of the tables, in key order, one line each; and the template.
inline QString Dump()
{
    QString out;
    for (const QString &table : kTables) {
        // Ordering by the first two columns keeps the lines in the same order on every run,
        // whatever order the engine would otherwise return the rows in.
        QSqlQuery q = Orb::Database::Exec("SELECT * FROM " + table + " ORDER BY 1, 2");
        while (q.next()) {
            QStringList cells{table};
            // Writes every column, so any changed cell in any row changes the dump.
            for (int i = 0; i < q.record().count(); ++i)
                cells << Orb::FieldText(q.value(i));
            out += cells.join('|') + '\n';
        }
    }
    // Hex keeps a binary template exact inside the string. A missing file shows up as the hex of
    // "<missing>", which differs from any real body.
    return out + QString::fromLatin1(ReadTemplate().toHex());
}

inline QString Count(const QString &sql)
{
    // Thin wrapper kept so that tests read as counts; the value comes back exactly as GetSqlText
    // formats it.
    return Orb::GetSqlText(sql);
}

// The first column of every row, joined by commas.
inline QString Rows(const QString &sql)
{
    // Yields an empty string when the query returns no rows, the same as for a single empty cell.
    QSqlQuery q = Orb::Database::Exec(sql);
    QStringList rows;
    while (q.next())
        rows << Orb::FieldText(q.value(0));
    return rows.join(',');
}

} // namespace MaintenanceTest
