#pragma once
// What the print-table window hands to the template designer when the user
// adds or changes a template, and the hook through which the designer is
// opened: the designer sets the hook, so the print-table window needs no
// link to it.

#include "report/ReportRunTime.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace Orb {

class TReportDataSet;

struct TDesignRequest {
    TPrintFieldsArray PrintFields;   // of the template's kind
    QString DataBaseName;            // where SYS_PRINT_NAME_TABLE lives
    QString WorkDate;
    QString GroupKey;                // PRINT_INDEX
    QString Kind;                    // PRINT_TYPE: "M" or "MD"
    QString PrintId;                 // the template to open; empty for a new one
    QString TemplateFolder;          // where older installations kept bodies
    QStringList DataSetPaths;        // "M,EmployeeForm.Query", "D,..."
    // The caller's data sets by their short name, for trying a design out.
    QList<QPair<QString, TReportDataSet *>> DataSets;
    TReportDataSet *DefaultDataSet = nullptr;   // kind "M" only
    QString CompanyName;
    QString ImeName;
};

using ReportDesigner = std::function<void(const TDesignRequest &request, QWidget *parent)>;

// The designer, modal over the parent; empty until the designer is linked in.
ReportDesigner &ReportDesignerHook();

// Shown by add and change while no designer is set.
inline const QString kNoDesignerMessage = QStringLiteral("没有安装报表设计窗口,不能设计报表模板");

} // namespace Orb
