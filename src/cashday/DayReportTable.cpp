/*
 * Turns report lines into captions, display cells, workbook rows and CSV lines. Captions and cells
 * are built in the same order, and the transfer column goes after 今日支出 only when kept apart. A
 * cell list therefore always lines up with its caption list: ten entries without transfers and
 * eleven with them.
 */
#include "cashday/DayReportTable.h"

#include "data/MoneyText.h"

namespace Orb {

QStringList DayReportCaptions(bool transfersApart, bool range)
{
    // A range swaps the day words for period words; the first two captions never change.
    QStringList c{QStringLiteral("资金账号"), QStringLiteral("说明"),
                  range ? QStringLiteral("期初余额") : QStringLiteral("昨日余额"),
                  range ? QStringLiteral("本期收入") : QStringLiteral("今日收入"),
                  range ? QStringLiteral("本期支出") : QStringLiteral("今日支出")};
    if (transfersApart)
        c << QStringLiteral("内部转账");
    c << (range ? QStringLiteral("期末余额") : QStringLiteral("今日余额")) << QStringLiteral("笔数")
      << QStringLiteral("本月累计收入") << QStringLiteral("本月累计支出") << QStringLiteral("警示");
    return c;
}

QStringList DayReportCells(const DayReportLine &line, bool transfersApart)
{
    const DayReportRow &f = line.figures;
    // Only account lines show their description; subtotal and total lines leave 说明 empty.
    QStringList c{line.caption, line.kind == DayReportLineKind::Account ? f.description : QString(),
                  FormatMoney(f.prior), FormatMoney(f.into), FormatMoney(f.out)};
    if (transfersApart)
        c << FormatMoney(f.transfer);
    c << FormatMoney(f.today) << QString::number(f.count) << FormatMoney(f.monthInto)
      << FormatMoney(f.monthOut) << (f.warning ? QStringLiteral("！") : QString());
    return c;
}

QString DayReportEntriesText(bool verifiedOnly)
{
    return verifiedOnly ? QStringLiteral("仅已审核记录") : QStringLiteral("已审核和未审核记录");
}

TExportRows DayReportExportRows(const QList<DayReportRow> &rows, bool transfersApart)
{
    TExportRows out;
    out.AddField(QStringLiteral("日期"), TExportFieldKind::Text);
    const QStringList captions = DayReportCaptions(transfersApart, false);
    // Each caption picks its column kind: the account, note and warning are text, 笔数 is an
    // integer, and every amount is a float.
    for (const QString &caption : captions)
        out.AddField(caption, caption == QStringLiteral("资金账号") || caption == QStringLiteral("说明")
                                      || caption == QStringLiteral("警示")
                                  ? TExportFieldKind::Text
                              : caption == QStringLiteral("笔数") ? TExportFieldKind::Integer
                                                                  : TExportFieldKind::Float);
    QDate day;
    // Rows of one day must lie next to each other. A date equal to the previous row's is skipped,
    // because the day's first row already wrote all of that day's lines.
    for (const DayReportRow &r : rows) {
        if (r.date == day)
            continue;
        day = r.date;
        for (const DayReportLine &line : DayReportLines(RowsOfDay(rows, day))) {
            const DayReportRow &f = line.figures;
            // Dates go out in ISO form here, unlike the short form used in the printed data set.
            QVariantList v{day.toString(Qt::ISODate), line.caption,
                           line.kind == DayReportLineKind::Account ? f.description : QString(),
                           CentsToDouble(f.prior), CentsToDouble(f.into), CentsToDouble(f.out)};
            if (transfersApart)
                v << CentsToDouble(f.transfer);
            v << CentsToDouble(f.today) << f.count << CentsToDouble(f.monthInto)
              << CentsToDouble(f.monthOut) << (f.warning ? QStringLiteral("！") : QString());
            out.AddRecord(v);
        }
    }
    return out;
}

namespace {

// A CSV field, quoted when it holds a comma, a quote or a line break.
QString CsvField(const QString &text)
{
    // Only a comma, a double quote or a newline triggers quoting; a,b becomes "a,b" and a"b
    // becomes "a""b".
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"'))
        && !text.contains(QLatin1Char('\n')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\""))
           + QLatin1Char('"');
}

} // namespace

QStringList DayReportCsv(const QList<DayReportRow> &rows)
{
    QStringList lines;
    // One line per input row, with no header and no subtotals. The id and the name are the only
    // fields passed through CsvField.
    for (const DayReportRow &r : rows)
        lines << QStringList{r.date.toString(Qt::ISODate), CsvField(r.accountId),
                             CsvField(r.accountName), CentsText(r.prior), CentsText(r.into),
                             CentsText(r.out), CentsText(r.today), QString::number(r.count)}
                     .join(QLatin1Char(','));
    return lines;
}

} // namespace Orb
