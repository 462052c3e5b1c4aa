/*
 * Builds and shows the printed department list. PrintDepartments asks which numbering to use and
 * collects the lines of the chosen subtree through DeptPrintLines. FillDeptReport then sets the
 * report's titles, columns, rows and export fields, and ShowFixedReport previews the filled
 * TFixedReport.
 */
#include "personnel/DeptPrint.h"

#include "ui/DialogRunner.h"
#include "data/RunTime.h"
#include "forms/SelectItemForm.h"
#include "report/FixedReport.h"
#include "report/PrevForm.h"

namespace Orb {

void FillDeptReport(TFixedReport &report, const QList<DeptPrintLine> &lines, bool lineNumbers)
{
    report.Title = QStringLiteral("公司部门资料");
    report.SubTitle = CompanyTitle;
    report.LineNumbers = lineNumbers;
    report.Columns = {{QStringLiteral("COMPANY_NAME"), QStringLiteral("部门名称")},
                      {QStringLiteral("COMPANY_PHONE"), QStringLiteral("电话")},
                      {QStringLiteral("NOTE"), QStringLiteral("备注")}};
    report.Footer = {QStringLiteral("共%1页"), QStringLiteral("打印日期:%3")};
    QList<QVariantList> rows;
    for (const DeptPrintLine &line : lines)
        rows.append({1, line.text, QString(), line.note});
    report.SetRows({QStringLiteral("ORDER_ID"), QStringLiteral("COMPANY_NAME"),
                    QStringLiteral("COMPANY_PHONE"), QStringLiteral("NOTE")},
                   rows);
    report.ExcelName = QStringLiteral("公司部门资料");
    report.ExcelFields = {{QStringLiteral("COMPANY_NAME"), QStringLiteral("部门名称")},
                          {QStringLiteral("COMPANY_PHONE"), QStringLiteral("电话")},
                          {QStringLiteral("NOTE"), QStringLiteral("备注")}};
}

bool PrintDepartments(const QString &code, const QString &startName, const QString &startNote,
                      QWidget *parent)
{
    TSelectItemQueryForm choice({QStringLiteral("不打印序号"), QStringLiteral("打印序号")},
                                parent);
    choice.setWindowTitle(QStringLiteral("打印选择窗口"));
    // ItemNo 0 means no entry was chosen, so nothing is printed and the caller gets false.
    if (RunModal(&choice) != QDialog::Accepted || choice.ItemNo == 0)
        return false;
    // Item 2 is "打印序号": the report numbers its lines, so the line below switches outline numbers
    // off. Item 1 keeps outline numbers and prints no line numbers.
    const bool lineNumbers = choice.ItemNo == 2;
    TFixedReport report;
    FillDeptReport(report, DeptPrintLines(code, !lineNumbers, startName, startNote), lineNumbers);
    return ShowFixedReport(report, parent, lineNumbers);
}

} // namespace Orb
