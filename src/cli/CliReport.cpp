// The report commands: a template filled from queries into a PDF, and a
// template printed as JSON.
#include "cli/CliReport.h"

#include "cli/CliCommands.h"
#include "data/OrbFun.h"
#include "data/RunTime.h"
#include "components/OrbQueryUnit.h"
#include "data/Messages.h"
#include "report/QueryReportDataSet.h"
#include "report/ReportJson.h"
#include "report/ReportRunTime.h"
#include "report/ReportStream.h"

#include <QJsonDocument>
#include <QSqlQuery>
#include <cstdio>

namespace Orb {

namespace {

// Writes the text as UTF-8, plus a newline, to stderr.
void Err(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

// Every column of a query is a print field whose caption is its name, so
// {NAME} and [AMOUNT] markers of a template find the columns.
void AddPrintFields(TPrintFieldsArray &fields, const TReportDataSet &data,
                    const QString &name, bool master)
{
    // Each field gets the column name twice, the data-set name, the master flag and its inverse.
    for (int i = 0; i < data.FieldCount(); ++i)
        fields.append({data.FieldName(i), data.FieldName(i), name, master, !master});
}

QList<QPair<QString, QString>> Variables(const QStringList &args)
{
    QList<QPair<QString, QString>> variables;
    // The bound i + 1 < size drops a trailing --var that has no value; every other --var adds a
    // pair, repeats included.
    for (int i = 0; i + 1 < args.size(); ++i) {
        if (args[i] != QLatin1String("--var"))
            continue;
        const QString pair = args[i + 1];
        const int eq = pair.indexOf(QLatin1Char('='));
        // The pair is split at the first '=': "a=b=c" gives the name a and the value "b=c", and
        // text with no '=', or starting with one, is skipped.
        if (eq > 0)
            variables.append({pair.left(eq), pair.mid(eq + 1)});
    }
    return variables;
}

// The rows of a statement, read row by row as the pages are built.
TQueryReportDataSet *OpenRows(const QString &sql, QObject *owner)
{
    // Both the query and the data set are owned by owner and freed with it, not by the caller.
    auto *query = new TOrbQuery(owner);
    query->SQL = sql;
    try {
        query->OpenQuery();
    } catch (const EAbort &) {
        // An aborted open gives nullptr; any other exception leaves this function.
        return nullptr;
    }
    return new TQueryReportDataSet(query, owner);
}

} // namespace

int RunReportCommand(const QStringList &args)
{
    const QString templateFile = CliOption(args, QStringLiteral("--template"));
    const QString masterSql = CliOption(args, QStringLiteral("--master"));
    const QString detailSql = CliOption(args, QStringLiteral("--detail"));
    const QString pdf = CliOption(args, QStringLiteral("--pdf"));
    // All three options are required; a missing one exits 2.
    if (templateFile.isEmpty() || masterSql.isEmpty() || pdf.isEmpty()) {
        Err(QStringLiteral("必须给出 --template FILE --master \"<SELECT …>\" --pdf OUT"));
        return 2;
    }
    if (!CliOpenDatabase())
        return 1;
    TReportRunTime runTime;
    TQueryReportDataSet *master = OpenRows(masterSql, &runTime);
    // A failed master query exits 1 with nothing written.
    if (!master)
        return 1;
    TPrintFieldsArray fields;
    AddPrintFields(fields, *master, QStringLiteral("M"), true);
    runTime.RegisterDataSet(QStringLiteral("M"), master);
    // The master rows are registered as M and also become the default data set.
    runTime.SetDefaultDataSet(master);
    if (!detailSql.isEmpty()) {
        TQueryReportDataSet *detail = OpenRows(detailSql, &runTime);
        if (!detail)
            return 1;
        AddPrintFields(fields, *detail, QStringLiteral("D"), false);
        runTime.RegisterDataSet(QStringLiteral("D"), detail);
    } else {
        // Without a detail query, the master's columns are added a second time under M as
        // non-master fields.
        AddPrintFields(fields, *master, QStringLiteral("M"), false);
    }
    runTime.SetPrintFields(fields);
    // Set before the --var pairs, so a --var with the same name is set after it.
    runTime.SetVariable(QStringLiteral("单位名称"), CompanyTitle);
    for (const auto &[name, value] : Variables(args))
        runTime.SetVariable(name, value);
    runTime.AddSpace = CliHasFlag(args, QStringLiteral("--add-space"));
    runTime.ReportTitle = CliOption(args, QStringLiteral("--title"));
    // The template is loaded only after the data sets, fields and variables are in place.
    if (!runTime.SetReportFile(templateFile))
        return 1;
    if (!runTime.PrintToPdf(pdf))
        return 1;
    // On success the page count is the only line written to stdout.
    std::fprintf(stdout, "%d\n", runTime.PageCount());
    return 0;
}

int RunTemplateDumpCommand(const QStringList &args)
{
    if (args.isEmpty()) {
        Err(QStringLiteral("必须给出模板文件"));
        return 2;
    }
    TReportDocument doc;
    // Any result other than Ok exits 1.
    const StreamResult result = LoadReportFile(doc, args.first());
    if (result != StreamResult::Ok) {
        Err(QStringLiteral("格式不正确"));
        return 1;
    }
    const QByteArray json = QJsonDocument(TemplateToJson(doc)).toJson(QJsonDocument::Indented);
    // The JSON is written as raw bytes, with no newline added.
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    return 0;
}

} // namespace Orb
