/*
 * Seeds a test database straight through SQL: a rights grant for one program, the company root row
 * G001, department rows under it, and employees inside a department. Each insert is wrapped in
 * QVERIFY, so a failed statement records a failure and returns from the helper, not from the
 * calling test. Department codes carry their parent in their prefix, three characters per level,
 * and AddDept derives PRIOR_ID from that. GrantAll writes the right for LogonUserID, so that user
 * must be set and the database open before it is called. AddCompany also sets the global
 * CompanyTitle to match the row.
 */
#pragma once
// The company with a few departments and employees, written straight into
// the tables, and the rights the personnel windows need.

#include "data/OrbFun.h"
#include "data/RunTime.h"
#include "rights/RightsModel.h"

#include <QtTest>

namespace OrbTest {

// Finds the rights group by its caption, then the program's id inside that group. It then sets
// each of the five right kinds (add, edit, delete, browse, print) to 是 for the logged-on user.
inline void GrantAll(const QString &program)
{
    const int group = Orb::ComposeIdOf(QStringLiteral("基本数据录入编辑"));
    const int id = Orb::ProgramIdOf(program, group);
    for (int kind : {Orb::rkAdd, Orb::rkEdit, Orb::rkDelete, Orb::rkBrowse, Orb::rkPrint})
        QVERIFY(Orb::SetRight(Orb::LogonUserID, group, QStringLiteral("是"), kind, id));
}

inline void AddCompany(const QString &name)
{
    // The company row always gets the fixed code G001, parent G002 and order 1. Department helpers
    // and the forms treat G001 as the root.
    QVERIFY(Orb::ExecSql(QStringLiteral("INSERT INTO SYS_COMPANY_TABLE(COMPANY_ID,PRIOR_ID,"
                                        "COMPANY_NAME,ORDER_ID) VALUES('G001','G002',")
                         + Orb::QuotedStr(name) + QStringLiteral(",1)")));
    // Kept in step with the row, so code that reads the global title sees the same name as the
    // table.
    Orb::CompanyTitle = name;
}

inline void AddDept(const QString &code, const QString &name, int order = 1,
                    const QString &note = QString())
{
    // A code of three characters or fewer hangs under G001. A longer code drops its last three
    // characters to find its parent, for example 001001 → 001 and 002001001 → 002001.
    const QString prior = code.size() <= 3 ? QStringLiteral("G001") : code.left(code.size() - 3);
    QVERIFY(Orb::ExecSql(QStringLiteral("INSERT INTO SYS_COMPANY_TABLE(COMPANY_ID,PRIOR_ID,"
                                        "COMPANY_NAME,ORDER_ID,NOTE) VALUES(")
                         + Orb::QuotedStr(code) + QLatin1Char(',') + Orb::QuotedStr(prior)
                         + QLatin1Char(',') + Orb::QuotedStr(name) + QLatin1Char(',')
                         + QString::number(order) + QLatin1Char(',') + Orb::QuotedStr(note)
                         + QLatin1Char(')')));
}

inline void AddEmployee(const QString &dept, const QString &recordId, const QString &id,
                        const QString &name)
{
    // Every fixture employee gets the same fixed order id. The row only needs to exist as a
    // reference to its department.
    QVERIFY(Orb::ExecSql(QStringLiteral("INSERT INTO ORB_EMPLOYEE_TABLE(COMPANY_ID,"
                                        "EMPLOYEE_RECORD_ID,EMPLOYEE_ID,EMPLOYEE_NAME,"
                                        "EMPLOYEE_ORDER_ID) VALUES(")
                         + Orb::QuotedStr(dept) + QLatin1Char(',') + Orb::QuotedStr(recordId)
                         + QLatin1Char(',') + Orb::QuotedStr(id) + QLatin1Char(',')
                         + Orb::QuotedStr(name) + QStringLiteral(",'00000009')")));
}

} // namespace OrbTest
