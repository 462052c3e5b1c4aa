#pragma once
// The value look-ups of the user-defined text fields: employee fields 1 to 12
// and journal fields 1 to 7, each over its own one-column value table.

#include <QString>

class QWidget;

namespace Orb {

enum class TextFieldOwner { Employee, Money };

struct TextFieldTable {
    QString table;      // empty when the owner has no such field
    QString column;
};

// ORB_EMPLOYEE_TEXT_FIELDn_TABLE / EMPLOYEE_TEXT_FIELDn (n 1 to 12),
// ORB_MONEY_TEXT_FIELDn_TABLE / MONEY_TEXT_FIELDn (n 1 to 7).
TextFieldTable TextFieldLookupTable(TextFieldOwner owner, int n);

// Lists the values containing the typed `value` in 数据选择窗口 (the column
// titled `caption`). On OK `value` becomes the chosen one, `chosen` "0", and
// the result is true. No matching value: "不能找到符合查找条件的" + caption.
// A failing query shows its message and aborts, as every query does.
bool LookupTextField(TextFieldOwner owner, int n, QString &value, QString &chosen,
                     const QString &caption, QWidget *parent = nullptr);

} // namespace Orb
