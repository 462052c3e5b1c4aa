#include "maintenance/DeleteData.h"

#include "data/Database.h"
#include "data/OrbFun.h"
#include "maintenance/OrbPackTable.h"

namespace Orb {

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
        for (const QString &sql : statements)
            ExecSqlOrThrow(sql);
        transaction.commit();
    }
    TOrbPackTable(Database::Connection()).PackAll();
}

} // namespace Orb
