// orbcashier-cli export: the rows of a SELECT into a worksheet file.
#include "cli/CliCommands.h"

#include "data/Database.h"
#include "data/ErrorTranslation.h"
#include "data/OrbFun.h"
#include "forms/DatasetToExcel.h"
#include "forms/ExportRows.h"
#include "forms/OrbExcel.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <cstdio>

namespace Orb {

namespace {

// Exit code 2 makes RunCommand repeat the command's usage line after this one.
int Usage()
{
    std::fprintf(stderr, "%s\n",
                 QStringLiteral("用法: orbcashier-cli export --sql \"<SELECT …>\" "
                                "(--xls OUT | --xlsx OUT [--name 工作表名]) [--id]")
                     .toUtf8()
                     .constData());
    return 2;
}

} // namespace

int RunExportCommand(const QStringList &args)
{
    const QString sql = CliOption(args, QStringLiteral("--sql"));
    const QString xls = CliOption(args, QStringLiteral("--xls"));
    const QString xlsx = CliOption(args, QStringLiteral("--xlsx"));
    // The comparison is true when both or neither of --xls and --xlsx is given, so exactly one
    // output must be named.
    if (sql.isEmpty() || xls.isEmpty() == xlsx.isEmpty())
        return Usage();
    // Checked before the database is opened, so a statement that is not a query is never run.
    if (!IsQueryStatement(sql)) {
        std::fprintf(stderr, "%s\n",
                     QStringLiteral("只能导出查询语句(SELECT)的结果，该语句没有执行")
                         .toUtf8()
                         .constData());
        return 1;
    }
    if (!CliOpenDatabase())
        return 1;
    TExportRows rows;
    try {
        // The read-only scope lasts until the try block ends, covering both the opening of the
        // query and the reading of its rows.
        ReadOnlyScope readOnly;
        std::unique_ptr<QSqlQuery> query = OpenSql(sql);
        rows = TExportRows::FromQuery(*query);
    } catch (const std::exception &e) {
        // Any failure opening or reading the statement is reported through TranslateException and
        // exits 1 without writing a file.
        TranslateException(nullptr, e);
        return 1;
    }
    TExcelFieldArray fields;
    // Each column's name serves as both its field name and its heading.
    for (int i = 0; i < rows.FieldCount(); ++i)
        fields << TExcelFieldName{rows.FieldName(i), rows.FieldName(i)};
    const bool id = CliHasFlag(args, QStringLiteral("--id"));
    if (!xls.isEmpty()) {
        TDatasetToExcel writer;
        writer.Dataset = &rows;
        writer.ID = id;
        // The xls path exits without the success line that the xlsx path prints.
        return writer.ExportToFile(xls, fields, {}, {}) ? 0 : 1;
    }
    TOrbExcel writer;
    writer.DataSet = &rows;
    writer.ID = id;
    const QString name = CliOption(args, QStringLiteral("--name"));
    // Without --name the sheet takes the file's name before its last dot, e.g. cash.book.xlsx
    // gives cash.book.
    writer.ReportName = name.isEmpty() ? QFileInfo(xlsx).completeBaseName() : name;
    if (!writer.ExportToFile(xlsx, fields, {}, {}))
        return 1;
    std::fprintf(stderr, "%s\n",
                 (QStringLiteral("数据成功导出到：") + xlsx).toUtf8().constData());
    return 0;
}

} // namespace Orb
