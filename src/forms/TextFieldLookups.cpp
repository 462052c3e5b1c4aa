/*
 * Maps a numbered text field to its value table and column, and lets the user pick one of that
 * table's values in a TSelectForm.
 */
#include "forms/TextFieldLookups.h"

#include "components/LookupSql.h"
#include "components/OrbQueryUnit.h"
#include "ui/DialogRunner.h"
#include "data/Messages.h"
#include "forms/SelectForm.h"

namespace Orb {

TextFieldTable TextFieldLookupTable(TextFieldOwner owner, int n)
{
    const bool employee = owner == TextFieldOwner::Employee;
    // Any n outside 1 to 12 for employees or 1 to 7 for money gives an empty table, which
    // LookupTextField rejects.
    if (n < 1 || n > (employee ? 12 : 7))
        return {};
    const QString column =
        (employee ? QStringLiteral("EMPLOYEE_TEXT_FIELD") : QStringLiteral("MONEY_TEXT_FIELD"))
        + QString::number(n);
    // For Money and n 3: table ORB_MONEY_TEXT_FIELD3_TABLE, column MONEY_TEXT_FIELD3.
    return {QStringLiteral("ORB_") + column + QStringLiteral("_TABLE"), column};
}

bool LookupTextField(TextFieldOwner owner, int n, QString &value, QString &chosen,
                     const QString &caption, QWidget *parent)
{
    const TextFieldTable t = TextFieldLookupTable(owner, n);
    if (t.table.isEmpty()) {
        qWarning("LookupTextField: no text field %d", n);
        return false;
    }
    TSelectForm form(parent);
    form.EditColorGrid = true;
    form.Query_Select->SQL = LookupTextSql(t.table, t.column, value);
    TFieldsData entry;
    entry.FieldName = t.column;
    entry.Caption = caption;
    entry.DataKind = QStringLiteral("C");
    form.SetFieldsData(MakeArray<TFieldsData>({entry}));
    // The query is opened here so an empty result is caught before the window shows; the form's
    // showEvent then finds it already open.
    form.Query_Select->OpenQuery();
    if (form.Query_Select->IsEmpty()) {
        ShowWarning(QStringLiteral("不能找到符合查找条件的") + caption);
        return false;
    }
    if (RunModal(&form) != QDialog::Accepted)
        return false;
    chosen = QStringLiteral("0");
    // After OK the query's current row is the chosen one. On Close, value stays unchanged.
    value = form.Query_Select->text(t.column);
    return true;
}

} // namespace Orb
