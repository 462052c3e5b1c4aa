/*
 * Builds and removes the cells of a template line. The line owns its cells: insertCell creates
 * each one with the line as its parent, and deleteCell or the destructor deletes it. The free
 * helpers add a borderless body-text cell, a cell that keeps its default borders with a chosen
 * font, or a new last line of a given height.
 */
#include "report/ReportLine.h"

#include "report/ReportDocument.h"

namespace Orb {

TReportLine::~TReportLine()
{
    // Every cell in the list was allocated by insertCell, so the line deletes all of them when it
    // goes.
    qDeleteAll(cells);
}

TReportCell *TReportLine::addCell()
{
    return insertCell(cells.size());
}

TReportCell *AddPlainCell(TReportLine *line, int width, const QString &text, int align)
{
    // The same border value is given to all four sides; AddBoxedCell skips this step, so its cells
    // keep their default borders.
    constexpr CellBorder kNoBorder{0, 1};
    TReportCell *cell = line->addCell();
    cell->setWidth(width);
    cell->text = text;
    cell->hAlign = align;
    cell->leftBorder = cell->topBorder = cell->rightBorder = cell->bottomBorder = kNoBorder;
    cell->font.height = kBodyFontHeight;
    return cell;
}

TReportCell *AddBoxedCell(TReportLine *line, int width, const QString &text, int align, bool bold,
                          qint32 fontHeight)
{
    TReportCell *cell = line->addCell();
    cell->setWidth(width);
    cell->text = text;
    cell->hAlign = align;
    cell->font.height = fontHeight;
    if (bold)
        cell->font.weight = 700;
    return cell;
}

TReportLine *AppendLine(TReportDocument &doc, int height)
{
    TReportLine *line = doc.appendLine();
    line->userHeight = height;
    return line;
}

TReportCell *TReportLine::insertCell(int position)
{
    auto *cell = new TReportCell(this);
    // The position is clamped, so -1 inserts at the front and any position past the end appends;
    // addCell passes size() to append.
    cells.insert(qBound(0, position, int(cells.size())), cell);
    return cell;
}

void TReportLine::deleteCell(TReportCell *cell)
{
    // Only a cell found in this line is deleted; a pointer from another line, or one already
    // removed, is ignored.
    if (cells.removeOne(cell))
        delete cell;
}

} // namespace Orb
