#include "cashier/JournalSteps.h"

#include "cashier/PickMoneyAccount.h"
#include "cashier/Posting.h"
#include "cashier/VerifyEntry.h"
#include "components/OrbQueryUnit.h"
#include "data/DialogRunner.h"
#include "data/Messages.h"
#include "forms/QueryDataSet.h"
#include "forms/SelectForm.h"
#include "forms/SetStatusForm.h"
#include "report/PrintTable.h"
#include "report/QueryReportDataSet.h"

namespace Orb {

namespace {

TFieldsData Column(const char *field, const char *caption, bool visible)
{
    TFieldsData f;
    f.FieldName = QLatin1String(field);
    f.Caption = QString::fromUtf8(caption);
    f.DataKind = QStringLiteral("C");
    f.Visible = visible;
    return f;
}

// Shows the rows of the statement; false when there are none or none was chosen.
bool PickRow(TSelectForm &form, const QString &sql, QList<TFieldsData> columns,
             const QString &nothing)
{
    form.Query_Select->SQL = sql;
    form.SetFieldsData(MakeArray(columns));
    form.Query_Select->OpenQuery();
    if (form.Query_Select->IsEmpty()) {
        ShowWarning(nothing);
        return false;
    }
    return RunModal(&form) == QDialog::Accepted;
}

} // namespace

bool PickEntryAccount(QString &name, QString &id, QWidget *parent)
{
    return !PickMoneyAccount(name, id, parent);
}

bool PickEntryDepartment(QString &name, QWidget *parent)
{
    TSelectForm form(parent);
    if (!PickRow(form,
                 QStringLiteral("SELECT COMPANY_NAME,COMPANY_ID,ORDER_ID FROM SYS_COMPANY_TABLE "
                                "ORDER BY COMPANY_ID"),
                 {Column("COMPANY_NAME", "部门名称", true), Column("COMPANY_ID", "", false),
                  Column("ORDER_ID", "", false)},
                 QStringLiteral("没有单位部门资料")))
        return false;
    name = form.Query_Select->text(QStringLiteral("COMPANY_NAME"));
    return true;
}

bool PickEntryEmployee(QString &name, QString &department, QWidget *parent)
{
    TSelectForm form(parent);
    if (!PickRow(form,
                 QStringLiteral("SELECT E.EMPLOYEE_NAME,E.EMPLOYEE_ID,C.COMPANY_NAME FROM "
                                "ORB_EMPLOYEE_TABLE E LEFT JOIN SYS_COMPANY_TABLE C ON "
                                "C.COMPANY_ID = E.COMPANY_ID ORDER BY E.EMPLOYEE_ID"),
                 {Column("EMPLOYEE_NAME", "员工姓名", true), Column("EMPLOYEE_ID", "员工编号", true),
                  Column("COMPANY_NAME", "部门名称", true)},
                 QStringLiteral("没有单位员工资料")))
        return false;
    name = form.Query_Select->text(QStringLiteral("EMPLOYEE_NAME"));
    department = form.Query_Select->text(QStringLiteral("COMPANY_NAME"));
    return true;
}

void ReopenAtSameRow(TOrbQuery *query)
{
    const int row = query->RecNo();
    query->CloseQuery();
    query->OpenQuery();
    if (row > 0)
        query->MoveTo(row);
}

void VerifyCurrentEntry(TOrbQuery *query, QWidget *parent)
{
    if (!query->Active() || query->IsEmpty())
        return;
    const QString current = query->text(QStringLiteral("STATUS"));
    TSetStatusForm form({kStatusUnverified, kStatusVerified}, current, parent);
    if (RunModal(&form) != QDialog::Accepted || form.Status() == current)
        return;
    if (query->text(QStringLiteral("MONEY_DATE")).trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("没有: 账款日期不能审核"));
        return;
    }
    if (VerifyEntry(query->text(QStringLiteral("MONEY_RECORD_ID")), form.Status())
        == VerifyResult::Changed)
        ReopenAtSameRow(query);
}

void PrintJournal(TOrbQuery *query, const TExcelFieldArray &fields, JournalPrint kind,
                  QWidget *parent)
{
    const bool list = kind == JournalPrint::List;
    TPrintTableRequest request;
    request.Caption = list ? QStringLiteral("设置资金借贷记录报表(报表模版)")
                           : QStringLiteral("设置单位借贷单据打印(报表模版)");
    request.GroupKey = list ? QStringLiteral("MoneyIntoOutForm")
                            : QStringLiteral("EditIntoOutMoneyForm");
    // An entry slip prints the fields of one entry; the list prints them
    // as rows too.
    for (const TExcelFieldName &f : fields)
        request.MasterFields.append({f.FieldName, f.Caption, QStringLiteral("M"), true, list});
    TQueryReportDataSet rows(query);
    request.DataSetPaths = {QStringLiteral("M,MoneyIntoOutForm.Query")};
    request.DataSets = {{QStringLiteral("M"), &rows}};
    if (list) {
        request.DataSetPaths << QStringLiteral("D,MoneyIntoOutForm.Query");
        request.DataSets.append({QStringLiteral("D"), &rows});
    }
    request.DefaultDataSet = &rows;
    TQueryDataSet exportRows(query);
    request.ExcelEnabled = list;
    request.ExcelDataSet = &exportRows;
    request.ExcelName = QStringLiteral("资金借贷记录报表");
    request.ExcelFields = fields;
    ShowPrintTable(request, parent);
}

} // namespace Orb
