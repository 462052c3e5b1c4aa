/*
 * Exports a data set to an xlsx workbook through libxlsxwriter: optional title rows, a caption
 * row, one row per record (optionally led by a serial number) and optional footer rows. Export
 * picks a writable folder, names the file after the report and the current time, writes it and
 * opens it with the desktop opener, while ExportToFile writes to a given path without opening.
 * Both run check first and clear the last file name, so m_lastFile is set only after a complete
 * file has been renamed into place. SheetWriter chooses text or number per cell and measures
 * column widths as it goes.
 */
#include "forms/OrbExcel.h"

#include "data/Gbk.h"
#include "data/Messages.h"
#include "data/RunTime.h"
#include "forms/DesktopOpener.h"
#include "forms/ExportDir.h"
#include "forms/ExportDataSet.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStandardPaths>

#include <xlsxwriter.h>

namespace Orb {

namespace {

// The row limit and cell-text limit of an xlsx worksheet.
constexpr int kMaxRows = 1048576;
constexpr int kMaxCellText = 32767;

bool LooksNumeric(const QString &text)
{
    // Optional minus, digits, optional fraction: "12" and "-3.5" match; "1e5", "+7" and ".5" do
    // not.
    static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    return number.match(text).hasMatch();
}

// Writes one cell the way a spreadsheet takes a typed-in text: numbers as
// numbers, everything else (and long digit strings) as text.
class SheetWriter {
public:
    SheetWriter(lxw_workbook *book, lxw_worksheet *sheet) : m_sheet(sheet)
    {
        m_textFormat = workbook_add_format(book);
        format_set_num_format(m_textFormat, "@");
    }

    void cell(int row, int column, const QString &raw, bool measure = false)
    {
        // Trimmed and cut to the cell limit; an empty result writes no cell at all and so does not
        // widen its column.
        const QString text = raw.trimmed().left(kMaxCellText);
        if (text.isEmpty())
            return;
        if (measure)
            m_widths[column] = std::max(m_widths.value(column), GbkLength(text));
        lxw_error rc;
        // Text kept as text gets the "@" format, so the spreadsheet does not turn it back into a
        // number when edited.
        if (KeepAsText(text)) {
            rc = worksheet_write_string(m_sheet, row, lxw_col_t(column),
                                        text.toUtf8().constData(), m_textFormat);
        } else if (LooksNumeric(text)) {
            rc = worksheet_write_number(m_sheet, row, lxw_col_t(column), text.toDouble(),
                                        nullptr);
        } else {
            rc = worksheet_write_string(m_sheet, row, lxw_col_t(column),
                                        text.toUtf8().constData(), nullptr);
        }
        // A failed write only marks the writer; the caller checks ok() after closing the workbook.
        if (rc != LXW_NO_ERROR)
            m_ok = false;
    }

    void number(int row, int column, double value)
    {
        if (worksheet_write_number(m_sheet, row, lxw_col_t(column), value, nullptr)
            != LXW_NO_ERROR)
            m_ok = false;
    }

    // Columns as wide as their caption and data (GBK bytes count the width a
    // Chinese character takes), within reason.
    void fitColumns()
    {
        for (auto it = m_widths.cbegin(); it != m_widths.cend(); ++it) {
            // GBK byte length plus 2, kept between 6 and 60: a 4-byte caption gives 6, a 20-byte
            // value 22, a 100-byte one 60.
            worksheet_set_column(m_sheet, lxw_col_t(it.key()), lxw_col_t(it.key()),
                                 std::clamp(it.value() + 2, 6, 60), nullptr);
        }
    }

    bool ok() const { return m_ok; }

private:
    QMap<int, int> m_widths;
    lxw_worksheet *m_sheet;
    lxw_format *m_textFormat;
    bool m_ok = true;
};

QString SafeFileName(const QString &name)
{
    QString safe = name.trimmed();
    // Path separators, characters Windows forbids in file names and control characters each become
    // "_", so the report name stays a single file name.
    safe.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]")),
                 QStringLiteral("_"));
    return safe;
}

} // namespace

bool KeepAsText(const QString &text)
{
    // Longer than 10 characters: always text, numeric or not.
    if (text.size() > 10)
        return true;
    // 9 or 10 characters without a point stay text, e.g. "123456789"; "1234567.89" does not.
    if ((text.size() == 9 || text.size() == 10) && !text.contains(QLatin1Char('.')))
        return true;
    // Leading zeros: "007" and "-012" stay text, while "0", "0.5" and "-0.25" fall through to a
    // number.
    const QString digits = text.startsWith(QLatin1Char('-')) ? text.mid(1) : text;
    return LooksNumeric(text) && digits.size() > 1 && digits.startsWith(QLatin1Char('0'))
           && digits.at(1) != QLatin1Char('.');
}

QString WorksheetName(const QString &reportName)
{
    QString name = reportName.trimmed();
    name.replace(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")), QStringLiteral("_"));
    // 31 characters is the sheet-name limit; apostrophes are replaced after cutting, so the length
    // stays within it, and a name may not begin or end with one.
    name = name.left(31);
    while (name.startsWith(QLatin1Char('\'')))
        name[0] = QLatin1Char('_');
    if (name.endsWith(QLatin1Char('\'')))
        name[name.size() - 1] = QLatin1Char('_');
    return name;
}

TOrbExcel::TOrbExcel()
    : OutputDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)),
      Opener(OpenWithDesktop)
{
}

bool TOrbExcel::check()
{
    if (!DataSet || !DataSet->IsOpen()) {
        ShowWarning(QStringLiteral("没有数据源"));
        return false;
    }
    if (ReportName.trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("没有报表名称"));
        return false;
    }
    if (DataSet->RecordCount() == 0) {
        ShowWarning(QStringLiteral("没有数据"));
        return false;
    }
    return true;
}

void TOrbExcel::Export(const TExcelFieldArray &columns, const TFieldNameArray &titles,
                       const TFieldNameArray &footers)
{
    m_lastFile.clear();
    if (!check())
        return;
    QString dir = OutputDir;
    // An empty OutputDir, or one that cannot be created, falls back to PrivateExportDir, whose
    // refusal text is shown if it gives no folder.
    if (dir.isEmpty() || !QDir().mkpath(dir)) {
        QString refusal;
        dir = PrivateExportDir(&refusal);
        if (dir.isEmpty()) {
            ShowWarning(refusal);
            return;
        }
    }
    // The report name, a space and the time as yyyy-MM-dd hh.mm.ss, which keeps ':' out of the
    // file name.
    const QString fileName = QDir(dir).filePath(
        SafeFileName(ReportName) + QLatin1Char(' ')
        + Now().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss")) + QStringLiteral(".xlsx"));
    if (!write(fileName, columns, titles, footers))
        return;
    // The file stays written even when no opener is set or it fails; the warning gives its path.
    if (!Opener || !Opener(fileName)) {
        ShowWarning(QStringLiteral("没有找到打开Excel文件的程序,导出的数据已保存在文件：")
                    + QDir::toNativeSeparators(fileName));
    }
}

bool TOrbExcel::ExportToFile(const QString &fileName, const TExcelFieldArray &columns,
                             const TFieldNameArray &titles, const TFieldNameArray &footers)
{
    m_lastFile.clear();
    return check() && write(fileName, columns, titles, footers);
}

bool TOrbExcel::write(const QString &fileName, const TExcelFieldArray &columns,
                      const TFieldNameArray &titles, const TFieldNameArray &footers)
{
    QList<int> fields;
    QStringList captions;
    // Columns with an empty field name are skipped; an unknown field aborts before any file is
    // created.
    for (const TExcelFieldName &c : columns) {
        if (c.FieldName.isEmpty())
            continue;
        const int field = DataSet->FieldIndex(c.FieldName);
        if (field < 0) {
            ShowWarning(QStringLiteral("数据集中没有字段：") + c.FieldName);
            return false;
        }
        fields << field;
        captions << c.Caption;
    }
    const int captionRow = TitleRows(titles);
    const int records = DataSet->RecordCount();
    // Example: 2 title rows, the caption, 100 records and 1 footer row need 2 + 1 + 100 + 1 = 104
    // rows.
    if (captionRow + 1 + records + TitleRows(footers) > kMaxRows) {
        ShowWarning(QStringLiteral("数据超过%1行,不能导出到Excel中").arg(kMaxRows));
        return false;
    }
    // Written beside the target and renamed over it only when complete.
    const QString partial = fileName + QStringLiteral(".part");
    // libxlsxwriter builds the file when the workbook is closed, so only the partial name exists
    // until workbook_close.
    lxw_workbook *book = workbook_new(QFile::encodeName(partial).constData());
    lxw_worksheet *sheet = book ? workbook_add_worksheet(
                                      book, WorksheetName(ReportName).toUtf8().constData())
                                : nullptr;
    if (!sheet) {
        if (book)
            workbook_close(book);
        QFile::remove(partial);
        ShowWarning(QStringLiteral("Excel打开过程发生错误"));
        return false;
    }
    SheetWriter out(book, sheet);
    WriteBlock(titles, 0, 0, [&](int r, int c, const QString &t) { out.cell(r, c, t); });
    // With ID on, column 0 holds the serial numbers 1, 2, … and every data column moves right by
    // one.
    const int shift = ID ? 1 : 0;
    if (ID)
        out.cell(captionRow, 0, QStringLiteral("序号"), true);
    for (int i = 0; i < captions.size(); ++i)
        out.cell(captionRow, i + shift, captions[i], true);
    DataSet->BeginExport();
    int row = captionRow;
    for (int record = 0; record < records; ++record) {
        ++row;
        if (ID)
            out.number(row, 0, record + 1);
        for (int i = 0; i < fields.size(); ++i)
            out.cell(row, i + shift, DataSet->Text(record, fields[i]), true);
    }
    DataSet->EndExport();
    WriteBlock(footers, row + 1, 1,
               [&](int r, int c, const QString &t) { out.cell(r, c, t); });
    out.fitColumns();
    const bool closed = workbook_close(book) == LXW_NO_ERROR;
    // The partial file is dropped if closing failed, any cell failed or the file is not there.
    if (!closed || !out.ok() || !QFile::exists(partial)) {
        QFile::remove(partial);
        ShowWarning(QStringLiteral("Excel打开过程发生错误"));
        return false;
    }
    // QFile::rename does not overwrite, so an older file of the same name is removed first.
    QFile::remove(fileName);
    if (!QFile::rename(partial, fileName)) {
        QFile::remove(partial);
        ShowWarning(QStringLiteral("Excel打开过程发生错误"));
        return false;
    }
    m_lastFile = fileName;
    return true;
}

} // namespace Orb
