/*
 * Reads the first worksheet of an .xls file into rows of cell text through FreeXL. The workbook is
 * opened, sheet 0 is selected and its dimensions are taken. Then every cell of that rectangle is
 * read in row order, and the handle is closed on every path out. On failure the message is written
 * when `error` is given, and nothing comes back.
 */
#include "reconcile/StatementImportXls.h"

#include <QFile>
#include <QLocale>
#include <freexl.h>

namespace Orb {

std::optional<QList<QStringList>> ReadXlsRows(const QString &path, QString *error)
{
    const auto fail = [&](const QString &why) -> std::optional<QList<QStringList>> {
        if (error)
            *error = QStringLiteral("不能读取Excel文件：") + why;
        return std::nullopt;
    };
    const void *handle = nullptr;
    // A handle left set by a failed open is closed too.
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        return fail(QStringLiteral("文件损坏或不是Excel 97–2003工作簿"));
    }
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(handle, &rowCount, &columnCount) != FREEXL_OK) {
        freexl_close(handle);
        return fail(QStringLiteral("没有工作表"));
    }
    QList<QStringList> rows;
    rows.reserve(int(rowCount));
    for (unsigned int r = 0; r < rowCount; ++r) {
        QStringList row;
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue cell;
            QString text;
            // A cell that cannot be read, or has a type not listed below, stays an empty string.
            // That way every row has exactly columnCount cells and each column index matches the
            // sheet's.
            if (freexl_get_cell_value(handle, r, c, &cell) == FREEXL_OK) {
                switch (cell.type) {
                case FREEXL_CELL_INT:
                    text = QString::number(cell.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    text = QString::number(cell.value.double_value, 'f', QLocale::FloatingPointShortest);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    text = QString::fromUtf8(cell.value.text_value);
                    break;
                default:
                    break;
                }
            }
            row << text;
        }
        rows << row;
    }
    freexl_close(handle);
    return rows;
}

} // namespace Orb
