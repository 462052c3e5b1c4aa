/*
 * Holds the steps the journal window and its entry editor share. The pick helpers hand a chosen
 * name or id back through reference arguments. MakeJournalFindDialog wires PickJournalFindValue
 * into a find dialog, and RunFind turns that dialog's result into a bracketed condition and a
 * label. VerifyCurrentEntry runs the status window on the query's current row and reopens the
 * query when VerifyEntry reports a change. PrintJournal fills one print request over the query, as
 * list or entry slip.
 */
#include "cashier/JournalSteps.h"

#include "cashier/PickMoneyAccount.h"
#include "cashier/Posting.h"
#include "cashier/VerifyAll.h"
#include "cashier/VerifyEntry.h"
#include "components/OrbQueryUnit.h"
#include "ui/DialogRunner.h"
#include "data/Messages.h"
#include "forms/OrbExcel.h"
#include "forms/OrbFindForm.h"
#include "forms/PersonPickers.h"
#include "forms/QueryDataSet.h"
#include "forms/SelectForm.h"
#include "forms/SetStatusForm.h"
#include "forms/TextFieldLookups.h"
#include "report/PrintTable.h"
#include "report/QueryReportDataSet.h"
#include "rights/ActionRights.h"

namespace Orb {

bool PickEntryAccount(QString &name, QString &id, QWidget *parent)
{
    // PickMoneyAccount's result is negated here, so this function returns true exactly when
    // PickMoneyAccount returns false.
    return !PickMoneyAccount(name, id, parent);
}

bool PickEntryDepartment(QString &name, QWidget *parent)
{
    const auto &pick = PersonPickers().department;
    if (!pick) {
        ShowWarning(QStringLiteral("没有安装部门选择窗口"));
        return false;
    }
    // The department id the picker fills is discarded; only the name reaches the caller.
    QString id;
    return pick(parent, &id, &name);
}

bool PickEntryEmployee(QString &name, QString &department, QWidget *parent)
{
    const auto &pick = PersonPickers().employeeOrDepartment;
    if (!pick) {
        ShowWarning(QStringLiteral("没有安装人员选择窗口"));
        return false;
    }
    return pick(parent, &name, &department);
}

void PickJournalFindValue(const QList<TFieldsData> &fields, QString &value, QString &id,
                          const QString &fieldName, QWidget *parent)
{
    // Each column name selects its own picker. Any other column leaves value and id untouched.
    if (fieldName == QLatin1String("MONEY_ACCOUNT_NAME")) {
        PickEntryAccount(value, id, parent);
    } else if (fieldName.startsWith(QLatin1String("MONEY_TEXT_FIELD"))) {
        QString caption;
        // The last field whose name matches supplies the caption; if no field matches, the caption
        // stays empty.
        for (const TFieldsData &f : fields)
            if (f.FieldName == fieldName)
                caption = f.Caption;
        // The text field's number is the column name's final character, for example
        // "MONEY_TEXT_FIELD3" gives 3.
        LookupTextField(TextFieldOwner::Money, fieldName.right(1).toInt(), value, id, caption,
                        parent);
    } else if (fieldName == QLatin1String("MONEY_DEPT_NAME")) {
        PickEntryDepartment(value, parent);
    } else if (fieldName == QLatin1String("MONEY_EMPLOYEE_NAME")) {
        // The employee picker gets an empty first argument. The employee id it returns is dropped,
        // so `id` is not changed.
        const auto &pick = PersonPickers().employee;
        QString employeeId;
        if (pick)
            pick(parent, QString(), &employeeId, &value);
        else
            ShowWarning(QStringLiteral("没有安装人员选择窗口"));
    }
}

TFindFormDialog *MakeJournalFindDialog(QObject *owner, QWidget *parent,
                                       std::function<QList<TFieldsData>()> fields)
{
    auto *dialog = new TFindFormDialog(owner);
    dialog->setObjectName(QStringLiteral("FindFormDialog"));
    dialog->Settings.Caption = QStringLiteral("资金借贷记录");
    dialog->Settings.SqlType = urStandard;
    dialog->Settings.AllDataSQL = QStringLiteral("SELECT * FROM ORB_INTO_OUT_MONEY_TABLE");
    // `fields` is copied into the lambda and called on every pick, so the column list is read when
    // the button is clicked rather than when the dialog is built.
    dialog->Settings.PopupWindow = [parent, fields](QString &value, QString &id,
                                                    QString &field) {
        PickJournalFindValue(fields(), value, id, field, parent);
    };
    return dialog;
}

bool RunFind(TFindFormDialog *dialog, QWidget *parent, QString &condition, QString &label)
{
    // If the dialog is cancelled, `condition` and `label` keep their previous values.
    if (!dialog->Execute(parent))
        return false;
    const QString lines = dialog->Conditions().join(QString());
    // The condition lines are joined with no separator; for example lines "X" and "Y" give "(XY)".
    // If all data is chosen, the condition is empty whatever lines were entered.
    condition = dialog->AllData() || lines.isEmpty()
                    ? QString()
                    : QStringLiteral("(") + lines + QStringLiteral(")");
    QString description;
    dialog->Description(description);
    label = QStringLiteral("查找条件：") + description;
    return true;
}

void ReopenAtSameRow(TOrbQuery *query)
{
    // The row number is read before the query is closed. Only a positive number is moved to;
    // otherwise the query stays where OpenQuery leaves it.
    const int row = query->RecNo();
    query->CloseQuery();
    query->OpenQuery();
    if (row > 0)
        query->MoveTo(row);
}

void VerifyCurrentEntry(TOrbQuery *query, QWidget *parent)
{
    // An inactive or empty query does nothing.
    if (!query->Active() || query->IsEmpty())
        return;
    RequireRight(query, TAction::Verify);
    // Only a stored entry is verified: an unsaved one would be posted without
    // its row. An editor with typed input saves it first.
    if (query->isEditing()) {
        ShowWarning(QStringLiteral("请先保存资金借贷记录，再审核"));
        return;
    }
    const QString current = query->text(QStringLiteral("STATUS"));
    TSetStatusForm form({kStatusUnverified, kStatusVerified}, current, parent);
    if (RunModal(&form) != QDialog::Accepted)
        return;
    // Choosing all entries hands off to VerifyAllEntries even when the chosen status equals the
    // current one.
    if (form.AllEntries()) {
        VerifyAllEntries(query, form.Status(), parent);
        return;
    }
    if (form.Status() == current)
        return;
    if (query->text(QStringLiteral("MONEY_DATE")).trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("没有: 账款日期不能审核"));
        return;
    }
    // Only a Changed result reopens the query, so an unchanged entry keeps its position without a
    // reload.
    if (VerifyEntry(query->text(QStringLiteral("MONEY_RECORD_ID")), form.Status())
        == VerifyResult::Changed)
        ReopenAtSameRow(query);
}

void PrintJournal(TOrbQuery *query, const TExcelFieldArray &fields, JournalPrint kind,
                  QWidget *parent)
{
    const bool list = kind == JournalPrint::List;
    TPrintTableRequest request;
    request.Caption = list ? QStringLiteral("设置资金借贷记录报表(报表模板)")
                           : QStringLiteral("设置单位借贷单据打印(报表模板)");
    request.GroupKey = list ? QStringLiteral("MoneyIntoOutForm")
                            : QStringLiteral("EditIntoOutMoneyForm");
    // An entry slip prints the fields of one entry; the list prints them
    // as rows too.
    for (const TExcelFieldName &f : fields)
        request.MasterFields.append({f.FieldName, f.Caption, QStringLiteral("M"), true, list});
    // `rows` and `exportRows` are locals whose addresses go into the request, so the request is
    // valid only for the ShowPrintTable call below.
    TQueryReportDataSet rows(query);
    request.DataSetPaths = {QStringLiteral("M,MoneyIntoOutForm.Query")};
    request.DataSets = {{QStringLiteral("M"), &rows}};
    // The list printout binds the same query a second time as data set "D". Entry slips have only
    // "M".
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
