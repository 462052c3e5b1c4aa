/*
 * Describes the employee field layout stored in kEmployeeFieldTable. Choices lists every column a
 * user may assign, with its type, widths and find type. EmployeeFieldSlotTable joins those choices
 * with the rule that slots 1, 2 and 21 hold only the number, name and remark, and with presets
 * taken from the default rows. SeedEmployeeFields writes the default rows, and ReadEmployeeFields
 * returns the stored rows in slot order for the editor's layout.
 */
#include "personnel/EmployeeFields.h"

#include <algorithm>

namespace Orb {

namespace {

QList<FieldChoice> Choices()
{
    QList<FieldChoice> c;
    // Text fields 11 and 12 hold 160 characters.
    for (int i = 1; i <= 12; ++i)
        c << MakeFieldChoice(QStringLiteral("%1字符字段").arg(i),
                             QStringLiteral("EMPLOYEE_TEXT_FIELD%1").arg(i), "String",
                             i <= 10 ? 50 : 160, 20, "T", FieldChoice::Free);
    // Date columns use find type "D" and are picked. The number columns below are typed, with find
    // type "T".
    for (int i = 1; i <= 4; ++i)
        c << MakeFieldChoice(QStringLiteral("%1日期字段").arg(i),
                             QStringLiteral("EMPLOYEE_DATE_FIELD%1").arg(i), "Date", 0, 10, "D",
                             FieldChoice::Picked);
    for (int i = 1; i <= 6; ++i)
        c << MakeFieldChoice(QStringLiteral("%1数据字段").arg(i),
                             QStringLiteral("EMPLOYEE_NUMBER_FIELD%1").arg(i), "Float", 0, 10, "T",
                             FieldChoice::Typed);
    // EMPLOYEE_ID holds 13 characters.
    c << MakeFieldChoice(QStringLiteral("编号字段"), QStringLiteral("EMPLOYEE_ID"), "String", 13,
                         13, "T", FieldChoice::Typed)
      << MakeFieldChoice(QStringLiteral("名称字段"), QStringLiteral("EMPLOYEE_NAME"), "String", 20,
                         20, "T", FieldChoice::Typed)
      << MakeFieldChoice(QStringLiteral("备注字段"), QStringLiteral("EMPLOYEE_TEXT_NOTE"), "String",
                         160, 80, "T", FieldChoice::Typed);
    return c;
}

// The last number of each row is its slot. COMPANY_DEPT_NAME shares slot 2 with the name and has
// no find type, so the editor gives it no input.
const FieldLayoutRow kDefaultRows[] = {
    {"EMPLOYEE_ID", "员工编号", "String", "T", "是", 13, 10, 1},
    {"EMPLOYEE_NAME", "员工姓名", "String", "T", "是", 20, 10, 2},
    {"COMPANY_DEPT_NAME", "任职部门", "String", "", "", 120, 20, 2},
    {"EMPLOYEE_TEXT_FIELD1", "性别", "String", "DT", "", 50, 4, 3},
    {"EMPLOYEE_DATE_FIELD1", "出生日期", "Date", "D", "是", 0, 10, 4},
    {"EMPLOYEE_TEXT_FIELD2", "身份证号", "String", "T", "", 50, 20, 5},
    {"EMPLOYEE_TEXT_FIELD3", "文化水平", "String", "DT", "", 50, 20, 6},
    {"EMPLOYEE_TEXT_FIELD4", "技术职称", "String", "DT", "", 50, 20, 7},
    {"EMPLOYEE_TEXT_FIELD5", "工作职务", "String", "DT", "", 50, 20, 8},
    {"EMPLOYEE_DATE_FIELD2", "任职日期", "Date", "D", "是", 0, 10, 9},
    {"EMPLOYEE_TEXT_FIELD6", "联系电话", "String", "T", "", 50, 20, 10},
    {"EMPLOYEE_NUMBER_FIELD1", "养老保险", "Float", "T", "是", 0, 10, 11},
    {"EMPLOYEE_NUMBER_FIELD2", "医疗保险", "Float", "T", "是", 0, 10, 12},
    {"EMPLOYEE_TEXT_NOTE", "备注", "String", "T", "", 160, 80, 21},
};

} // namespace

const FieldSlotTable &EmployeeFieldSlotTable()
{
    // Built once, on the first call, and reused afterwards.
    static const FieldSlotTable table = [] {
        FieldSlotTable t;
        t.table = kEmployeeFieldTable;
        t.choices = Choices();
        t.fixed
            = {{1, QStringLiteral("EMPLOYEE_ID"), QStringLiteral("第一个字段才能是\"编号字段\"")},
               {2, QStringLiteral("EMPLOYEE_NAME"), QStringLiteral("第二个字段才能是\"名称字段\"")},
               {21, QStringLiteral("EMPLOYEE_TEXT_NOTE"),
                QStringLiteral("最后一个字段才能是\"备注字段\"")}};
        // The name is tested instead of order 2 because COMPANY_DEPT_NAME also has order 2. The
        // presets therefore hold just the number, name and remark rows, keyed by slot, with "是"
        // turned into true.
        for (const FieldLayoutRow &r : kDefaultRows)
            if (r.order == 1 || r.order == 21 || r.name == QLatin1String("EMPLOYEE_NAME"))
                t.presets.insert(r.order, {r.name, r.caption, r.type, r.findType, r.width,
                                           r.displayWidth, r.orderType == QStringLiteral("是")});
        return t;
    }();
    return table;
}

bool SeedEmployeeFields()
{
    // All default rows are written, the department-name row included.
    return SeedFieldRows(kEmployeeFieldTable,
                         QList<FieldLayoutRow>(std::begin(kDefaultRows), std::end(kDefaultRows)));
}

QList<FieldLayoutRow> ReadEmployeeFields()
{
    QList<FieldLayoutRow> rows = ReadFieldRows(kEmployeeFieldTable);
    // stable_sort keeps the stored order among rows of one slot, except that COMPANY_DEPT_NAME
    // moves behind them. Example: EMPLOYEE_NAME and COMPANY_DEPT_NAME both at 2 come out name
    // first, so the name takes slot 2.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const FieldLayoutRow &a, const FieldLayoutRow &b) {
                         const bool deptA = a.name == QLatin1String("COMPANY_DEPT_NAME");
                         const bool deptB = b.name == QLatin1String("COMPANY_DEPT_NAME");
                         return a.order != b.order ? a.order < b.order : (!deptA && deptB);
                     });
    return rows;
}

} // namespace Orb
