#include "maintenance/DeleteData.h"

#include "data/Database.h"
#include "data/OrbFun.h"
#include "maintenance/OrbPackTable.h"
#include "personnel/EmployeeFiles.h"

namespace Orb {

namespace {

const QString kEmployeeGone = QStringLiteral(
    " WHERE NOT(EMPLOYEE_RECORD_ID IN(SELECT EMPLOYEE_RECORD_ID FROM ORB_EMPLOYEE_TABLE))");

// The contents kept in the database of the documents and pictures whose
// employee is gone: they go in the deleting transaction.
QStringList GoneContentStatements()
{
    return {QStringLiteral("DELETE FROM ORB_EMPLOYEE_FILE_DATA_TABLE WHERE RECORD_ID IN("
                           "SELECT FILE_RECORD_ID FROM ORB_EMPLOYEE_MASTER_FILE_TABLE")
                + kEmployeeGone + QLatin1Char(')'),
            QStringLiteral("DELETE FROM ORB_EMPLOYEE_FILE_DATA_TABLE WHERE RECORD_ID IN("
                           "SELECT PICTURE_RECORD_ID FROM ORB_EMPLOYEE_MASTER_PICTURE_TABLE")
                + kEmployeeGone + QLatin1Char(')')};
}

// Their rows go once their stored files are removed, so a failed deletion
// never leaves a row whose file is gone.
void DeleteGoneEmployeeFiles()
{
    RemoveEmployeeContents({});
    Transaction transaction(Database::Connection(), TransactionMode::Immediate);
    ExecSqlOrThrow(QStringLiteral("DELETE FROM ORB_EMPLOYEE_MASTER_FILE_TABLE") + kEmployeeGone);
    ExecSqlOrThrow(QStringLiteral("DELETE FROM ORB_EMPLOYEE_MASTER_PICTURE_TABLE")
                   + kEmployeeGone);
    transaction.commit();
}

} // namespace

QStringList DeleteDataStatements(TDeleteChoice choice, const QString &value)
{
    const QString v = SqlEscape(value);
    switch (choice) {
    case TDeleteChoice::Year:
        return {"DELETE FROM ORB_INTO_OUT_MONEY_TABLE WHERE   EXTRACT(YEAR FROM MONEY_DATE) <=" + v,
                "DELETE FROM ORB_MONEY_DAY_TABLE WHERE   EXTRACT(YEAR FROM MONEY_DAY_DATE) <=" + v,
                "DELETE FROM ORB_MONEY_MONTH_TABLE WHERE  SUBSTRING(MONEY_MONTH FROM 1  FOR 4) ='"
                    + v + "'"};
    case TDeleteChoice::Account:
        return {"DELETE FROM ORB_INTO_OUT_MONEY_TABLE WHERE MONEY_ACCOUNT_ID  ='" + v + "'",
                "DELETE FROM ORB_MONEY_DAY_TABLE WHERE  MONEY_ACCOUNT_ID ='" + v + "'",
                "DELETE FROM ORB_MONEY_MONTH_TABLE WHERE  MONEY_ACCOUNT_ID ='" + v + "'"};
    case TDeleteChoice::Employees:
        return {QStringLiteral("DELETE FROM ORB_EMPLOYEE_TABLE")};
    case TDeleteChoice::Everything:
        return {QStringLiteral("DELETE FROM ORB_INTO_OUT_MONEY_TABLE"),
                QStringLiteral("DELETE FROM ORB_MONEY_MONTH_TABLE"),
                QStringLiteral("DELETE FROM ORB_MONEY_DAY_TABLE"),
                QStringLiteral("DELETE FROM ORB_INTO_OUT_MONEY_SUM_TABLE"),
                QStringLiteral("DELETE FROM ORB_EMPLOYEE_TABLE")};
    }
    return {};
}

void RunDeleteData(const QStringList &statements)
{
    {
        Transaction transaction(Database::Connection(), TransactionMode::Immediate);
        for (const QString &sql : statements + GoneContentStatements())
            ExecSqlOrThrow(sql);
        transaction.commit();
    }
    DeleteGoneEmployeeFiles();
    TOrbPackTable(Database::Connection()).PackAll();
}

} // namespace Orb
