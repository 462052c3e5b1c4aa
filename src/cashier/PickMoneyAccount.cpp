/*
 * Lets the user choose one fund account from ORB_MONEY_ACCOUNT_TABLE in a TSelectForm list ordered
 * by ORDER_ID, and hands back the chosen row's name and id.
 */
#include "cashier/PickMoneyAccount.h"

#include "components/OrbQueryUnit.h"
#include "ui/DialogRunner.h"
#include "data/Messages.h"
#include "forms/SelectForm.h"

namespace Orb {

bool PickMoneyAccount(QString &name, QString &id, QWidget *parent)
{
    TSelectForm form(parent);
    form.Query_Select->SQL = QStringLiteral("SELECT MONEY_ACCOUNT_ID,MONEY_ACCOUNT_NAME,ORDER_ID "
                                            "FROM ORB_MONEY_ACCOUNT_TABLE ORDER BY ORDER_ID");
    // Builds one column description of kind "C"; the id column is hidden from view but is still
    // read back after OK.
    auto field = [](const char *column, const char *caption, bool visible) {
        TFieldsData f;
        f.FieldName = QLatin1String(column);
        f.Caption = QString::fromUtf8(caption);
        f.DataKind = QStringLiteral("C");
        f.Visible = visible;
        return f;
    };
    form.SetFieldsData(MakeArray<TFieldsData>({field("MONEY_ACCOUNT_ID", "资金账号编号", false),
                                               field("MONEY_ACCOUNT_NAME", "资金账号", true),
                                               field("ORDER_ID", "序号", true)}));
    form.Query_Select->OpenQuery();
    // An empty account table warns and returns true, the same result as a closed window, so
    // callers cannot tell the two apart by the return value.
    if (form.Query_Select->IsEmpty()) {
        ShowWarning(QStringLiteral("资金账号数据库中找不到符合查找条件的资金账号资料"));
        return true;
    }
    if (RunModal(&form) != QDialog::Accepted)
        return true;
    // Both values come from the query's current row when the form closes with OK.
    name = form.Query_Select->text(QStringLiteral("MONEY_ACCOUNT_NAME"));
    id = form.Query_Select->text(QStringLiteral("MONEY_ACCOUNT_ID"));
    return false;
}

} // namespace Orb
