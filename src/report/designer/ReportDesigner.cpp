/*
 * Copies a design request onto a report form, prepares the form and runs it modally. Installing
 * stores OpenReportDesigner in the shared designer hook.
 */
#include "report/designer/ReportDesigner.h"

#include "report/designer/CreportForm.h"

#include "ui/DialogRunner.h"

namespace Orb {

void OpenReportDesigner(const TDesignRequest &request, QWidget *parent)
{
    TCreportForm form(parent);
    form.PrintFields = request.PrintFields;
    form.GroupKey = request.GroupKey;
    form.Kind = request.Kind;
    // The request's PrintId becomes the form's template key.
    form.TemplateKey = request.PrintId;
    form.DataSetPaths = request.DataSetPaths;
    form.DataSets = request.DataSets;
    form.DefaultDataSet = request.DefaultDataSet;
    form.CompanyName = request.CompanyName;
    form.Prepare();
    RunModal(&form);
}

void InstallReportDesigner()
{
    ReportDesignerHook() = &OpenReportDesigner;
}

} // namespace Orb
