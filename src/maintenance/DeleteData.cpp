#include "maintenance/DeleteData.h"

#include "data/Database.h"
#include "data/OrbFun.h"
#include "maintenance/OrbPackTable.h"
#include "personnel/EmployeeFiles.h"

#include <QDate>
#include <QRegularExpression>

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

// Each account's ledger chain starts at its opening balance on its start
// date, so the deleted years' balance must become the opening balance of
// what stays: the balance brought forward into the first remaining day row,
// or the closing balance of the last deleted one when none remains, dated the
// day after the deleted period. Runs before the rows it reads are deleted.
QString CarryOpeningPastYear(int year)
{
    const QString after = DateLiteral(QDate(year + 1, 1, 1));
    const QString own = QStringLiteral(
        " FROM ORB_MONEY_DAY_TABLE d WHERE d.MONEY_ACCOUNT_ID = "
        "ORB_MONEY_ACCOUNT_TABLE.MONEY_ACCOUNT_ID AND d.MONEY_DAY_DATE ");
    const QString firstKept = QStringLiteral("(SELECT d.PRIOR_DAY_MONEY") + own
                              + QStringLiteral(">= ") + after
                              + QStringLiteral(" ORDER BY d.MONEY_DAY_DATE LIMIT 1)");
    const QString lastDeleted = QStringLiteral("(SELECT d.TODAY_DAY_MONEY") + own
                                + QStringLiteral("< ") + after
                                + QStringLiteral(" ORDER BY d.MONEY_DAY_DATE DESC LIMIT 1)");
    // Accounts started after the period keep their start; so do their balances.
    return QStringLiteral("UPDATE ORB_MONEY_ACCOUNT_TABLE SET START_MONEY_ACCOUNT = COALESCE(")
           + firstKept + QLatin1Char(',') + lastDeleted
           + QStringLiteral(",START_MONEY_ACCOUNT), START_MONEY_ACCOUNT_DATE = ") + after
           + QStringLiteral(" WHERE START_MONEY_ACCOUNT_DATE IS NULL OR START_MONEY_ACCOUNT_DATE < ")
           + after;
}

} // namespace

QStringList DeleteDataStatements(TDeleteChoice choice, const QString &value)
{
    const QString v = SqlEscape(value);
    switch (choice) {
    case TDeleteChoice::Year:
        return {CarryOpeningPastYear(value.toInt()),
                "DELETE FROM ORB_INTO_OUT_MONEY_TABLE WHERE   EXTRACT(YEAR FROM MONEY_DATE) <=" + v,
                "DELETE FROM ORB_MONEY_DAY_TABLE WHERE   EXTRACT(YEAR FROM MONEY_DAY_DATE) <=" + v,
                "DELETE FROM ORB_MONEY_MONTH_TABLE WHERE  SUBSTRING(MONEY_MONTH FROM 1  FOR 4) <='"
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

DeletionCounts CountDeletion(TDeleteChoice choice, const QString &value)
{
    const QStringList deletes =
        DeleteDataStatements(choice, value).filter(QRegularExpression(QStringLiteral("^DELETE FROM")));
    auto count = [&](int i) {
        // The same conditions as the deletion, so the question names what goes.
        QString sql = deletes.value(i);
        sql.replace(QStringLiteral("DELETE FROM"), QStringLiteral("SELECT COUNT(*) FROM"));
        return qint64(GetSqlNumber(sql));
    };
    if (choice != TDeleteChoice::Year && choice != TDeleteChoice::Account)
        return {};
    return {count(0), count(1), count(2)};
}

QString DeletionQuestion(TDeleteChoice choice, const QString &what, const DeletionCounts &c)
{
    const QString head = choice == TDeleteChoice::Year
                             ? QStringLiteral("将删除%1年及以前的").arg(what)
                             : QStringLiteral("将删除资金账号%1的").arg(what);
    return head
           + QStringLiteral("%1条借贷记录、%2条日台账、%3条月台账，是否继续？")
                 .arg(c.entries)
                 .arg(c.days)
                 .arg(c.months);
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
