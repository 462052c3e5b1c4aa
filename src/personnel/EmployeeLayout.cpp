/*
 * Turns the rows of SYS_EMPLOYEE_FIELD_TABLE into the employee list's fields, find and sort
 * choices, print fields and SELECT, and supplies the rules for a new or changed employee record.
 * BuildEmployeeLayout collects fields in order, and the layout rows come first, followed by the
 * stamps, the fixed keys and every remaining stored column. Each collected field becomes one
 * select column. The department name becomes a subquery on SYS_COMPANY_TABLE instead of a column
 * of E.
 */
#include "personnel/EmployeeLayout.h"

#include "cashier/MoneyFieldLayout.h"
#include "components/RuleEntries.h"
#include "data/OrbFun.h"
#include "data/RunTime.h"
#include "data/Schema.h"

namespace Orb {

namespace {

const QString kEmployees = QStringLiteral("ORB_EMPLOYEE_TABLE");
const QString kDeptName = QStringLiteral("COMPANY_DEPT_NAME");

// COMPANY_DEPT_NAME is looked up by the employee's COMPANY_ID and renamed with AS, so the grid
// still finds it under that field name; every other name is read through the alias E.
QString SelectColumn(const QString &name)
{
    if (name == kDeptName)
        return QStringLiteral("(SELECT C.COMPANY_NAME FROM SYS_COMPANY_TABLE C WHERE "
                              "C.COMPANY_ID = E.COMPANY_ID) AS COMPANY_DEPT_NAME");
    return QStringLiteral("E.") + name;
}

} // namespace

EmployeeLayout BuildEmployeeLayout(const QList<FieldLayoutRow> &rows)
{
    EmployeeLayout out;
    QList<TFieldsData> fields;
    QStringList names;
    // The first entry of a name wins and later ones are dropped. A layout row therefore keeps its
    // caption and width even though the stamps, keys and stored columns name it again.
    auto add = [&](const TFieldsData &f) {
        if (names.contains(f.FieldName))
            return;
        names << f.FieldName;
        fields << f;
    };
    out.sortCaptions << QStringLiteral("排列序号");
    out.sortFields << QStringLiteral("EMPLOYEE_ORDER_ID,EMPLOYEE_ID");
    for (const FieldLayoutRow &r : rows) {
        TFieldsData f = FieldEntry(r.name, r.caption, DataKindOfType(r.type), r.findType);
        f.Width = r.displayWidth;
        if (f.DataKind == QLatin1String("N"))
            f.SumKind = QStringLiteral("@Sum");
        // These rows also set the program-wide EmployeeIDCaption and EmployeeNameCaption, which
        // the fixed entries below and the employee picker reuse. With no such row, the captions
        // keep their earlier value.
        if (r.name == QLatin1String("EMPLOYEE_ID")) {
            f.SumKind = QStringLiteral("合计:");
            EmployeeIDCaption = r.caption;
        } else if (r.name == QLatin1String("EMPLOYEE_NAME")) {
            f.SumKind = QStringLiteral("@Count");
            EmployeeNameCaption = r.caption;
        }
        add(f);
        // Only an orderType of exactly "是" adds a sort choice. The caption and the field are
        // appended together, so they share an index.
        if (r.orderType == QStringLiteral("是")) {
            out.sortCaptions << r.caption;
            out.sortFields << r.name;
        }
        out.printFields << TExcelFieldName{r.name, r.caption};
    }
    const char *const stamps[][3] = {{"CREATE_NAME", "建档人员", "C"},
                                     {"CREATE_DATE", "建档日期", "D"},
                                     {"EDIT_NAME", "修改人员", "C"},
                                     {"EDIT_DATE", "修改日期", "D"}};
    for (const auto &s : stamps) {
        const QString kind = QLatin1String(s[2]);
        add(FieldEntry(QLatin1String(s[0]), QString::fromUtf8(s[1]), kind,
                       kind == QLatin1String("D") ? QStringLiteral("D") : QStringLiteral("T")));
    }
    // These keys are added hidden unless a layout row named them already. EmployeeInsertData fills
    // the record id and the ordering number.
    add(FieldEntry(QStringLiteral("EMPLOYEE_RECORD_ID"), QStringLiteral("记录编号"),
                   QStringLiteral("C"), QString(), false));
    add(FieldEntry(QStringLiteral("COMPANY_ID"), QString(), QStringLiteral("C"), QString(), false));
    add(FieldEntry(QStringLiteral("EMPLOYEE_ORDER_ID"), QStringLiteral("排列序号"),
                   QStringLiteral("C"), QString(), false));
    // The number and the name are always in sight.
    add(FieldEntry(QStringLiteral("EMPLOYEE_ID"), EmployeeIDCaption, QStringLiteral("C"),
                   QStringLiteral("T")));
    add(FieldEntry(QStringLiteral("EMPLOYEE_NAME"), EmployeeNameCaption, QStringLiteral("C"),
                   QStringLiteral("T")));
    // The stored columns the layout leaves out stay in the list, out of
    // sight, so that a save writes the whole row.
    if (const TableDef *table = FindTable(kEmployees))
        for (const ColumnDef &c : table->columns)
            add(FieldEntry(c.name, QString(), QString(), QString(), false));
    // The select list and the find fields walk the same deduplicated list, so the query's columns
    // match fields one to one. The find dialog gets only visible fields and never the department
    // name, since that one is a subquery.
    QStringList select;
    for (const TFieldsData &f : fields) {
        select << SelectColumn(f.FieldName);
        if (f.Visible && f.FieldName != kDeptName)
            out.findFields << f;
    }
    out.fields = MakeArray(fields);
    // Example: rows EMPLOYEE_NAME then COMPANY_DEPT_NAME give "SELECT E.EMPLOYEE_NAME,(SELECT
    // C.COMPANY_NAME …) AS COMPANY_DEPT_NAME,E.CREATE_NAME,…".
    out.select = QStringLiteral("SELECT ") + select.join(QLatin1Char(','))
                 + QStringLiteral(" FROM ORB_EMPLOYEE_TABLE E");
    return out;
}

QString EmployeeStatement(const QString &select, const QString &find, const QString &dept)
{
    return JournalStatement(select, find, dept);
}

// The ordering number is text: eight digits keep "00000010" after
// "00000009", where a bare "10" would sort before "9" and be issued again.
TInsertDataArray EmployeeInsertData(bool automaticNumber)
{
    QList<TInsertData> entries;
    entries << InsertRule(QStringLiteral("EMPLOYEE_RECORD_ID"), "T", 12, {})
            << InsertRule(QStringLiteral("CREATE_NAME"), "A", 0, LogonUserName)
            << InsertRule(QStringLiteral("CREATE_DATE"), "A", 0, WorkDate)
            << InsertRule(QStringLiteral("EMPLOYEE_ORDER_ID"), "C", 8, {});
    // Every new employee gets the record id and the ordering number. EMPLOYEE_ID is filled, five
    // wide, only with automatic numbering.
    if (automaticNumber)
        entries << InsertRule(QStringLiteral("EMPLOYEE_ID"), "C", 5, {});
    return MakeArray(entries);
}

TEditDataArray EmployeeEditData()
{
    return EditStamps(LogonUserName, WorkDate);
}

// Only the number's check takes idControl, so a duplicate record id focuses no control.
TCheckDataArray EmployeeChecks(QObject *idControl)
{
    return MakeArray<TCheckData>({UniqueCheck(kEmployees, QStringLiteral("EMPLOYEE_ID"),
                                              QStringLiteral("员工编号重复"), idControl),
                                  UniqueCheck(kEmployees, QStringLiteral("EMPLOYEE_RECORD_ID"),
                                              QStringLiteral("记录编号重复"))});
}

} // namespace Orb
