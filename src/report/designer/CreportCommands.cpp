// The designer's editing commands and tools: dialogs for the table and the
// cell look, the font, alignment, format and function tools, pictures and
// the field lists. Each acts on the selection of the control.

#include "report/designer/CreportForm.h"

#include "report/ReportControl.h"
#include "report/designer/DesignerDialogs.h"

#include "ui/DialogRunner.h"
#include "data/Messages.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QImageReader>
#include <QListWidget>
#include <cmath>

namespace Orb {

namespace {

// Font heights are in screen pixels and may be negative, hence the abs. For example, at 96 pixels
// per inch a height of -12 gives 12*72/96 = 9 points.
int PointSize(const LogFont &font)
{
    return qRound(std::abs(font.height) * 72.0 / kScreenPixelsPerInch);
}

} // namespace

TReportCell *TCreportForm::focusedCell()
{
    // The editor is committed first so that the selection and the cell values include any edit in
    // progress.
    ReportControl1->commitEditor();
    const QList<TReportCell *> &selection = ReportControl1->document().selection;
    if (selection.isEmpty()) {
        ShowWarning(QStringLiteral("请先选择单元格!!!"));
        // Callers such as VSplitCell call this function only for the warning on an empty
        // selection.
        Abort();
    }
    // The focused cell is the last one selected.
    return selection.last();
}

void TCreportForm::NewTable()
{
    // A new table is refused while the document still holds lines.
    if (!ReportControl1->document().lines.isEmpty()) {
        ShowWarning(QStringLiteral("关闭正在编辑的报表后，才能建立新表格。"));
        return;
    }
    TfrmNewTable dialog(this);
    if (RunModal(&dialog) != QDialog::Accepted)
        return;
    ReportControl1->NewTable(dialog.columns(), dialog.rows());
}

void TCreportForm::VSplitCell()
{
    focusedCell();
    TVSplitForm dialog(this);
    if (RunModal(&dialog) == QDialog::Accepted)
        ReportControl1->VSplitCell(dialog.count());
}

void TCreportForm::CellBorderLine()
{
    // The dialog starts from the focused cell's borders, but the result is applied to the whole
    // selection through the document.
    TBorderForm dialog(*focusedCell(), this);
    if (RunModal(&dialog) != QDialog::Accepted)
        return;
    ReportControl1->document().SetBorders(dialog.left(), dialog.top(), dialog.right(),
                                          dialog.bottom());
    ReportControl1->Changed();
}

void TCreportForm::CellDiagonalLine()
{
    // The dialog starts from the focused cell's diagonals, and the chosen bits go to the whole
    // selection.
    TDiagonalForm dialog(focusedCell()->diagonals, this);
    if (RunModal(&dialog) != QDialog::Accepted)
        return;
    ReportControl1->document().SetDiagonals(dialog.bits());
    ReportControl1->Changed();
}

void TCreportForm::CellFont()
{
    QFontDialog dialog(ToQFont(focusedCell()->font), this);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (RunModal(&dialog) != QDialog::Accepted)
        return;
    ReportControl1->document().SetFont(FromQFont(dialog.selectedFont()));
    ReportControl1->Changed();
    // The toolbar is refreshed so that its font controls show the new font.
    showCellTools();
}

void TCreportForm::CellColor()
{
    const TReportCell *cell = focusedCell();
    TColorForm dialog(cell->textColor, cell->backColor, this);
    if (RunModal(&dialog) != QDialog::Accepted)
        return;
    ReportControl1->document().SetColors(dialog.textColor(), dialog.backColor());
    ReportControl1->Changed();
}

void TCreportForm::LoadPicture()
{
    TReportCell *cell = focusedCell();
    QFileDialog dialog(this, QStringLiteral("填图片"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("图片文件 (*.bmp *.BMP *.jpg *.JPG *.jpeg *.ico *.ICO)"),
                           QStringLiteral("所有文件 (*)")});
    if (RunModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().first();
    QImageReader reader(file);
    const QImage image = reader.read();
    // When the image cannot be read, the cell is left unchanged and nothing is marked changed.
    if (image.isNull()) {
        ShowWarning(QStringLiteral("不能读取图片文件:") + file);
        return;
    }
    // The picture goes to the focused cell only, not to the rest of the selection.
    cell->setImage(image);
    ReportControl1->Changed();
}

void TCreportForm::ClearPicture()
{
    TReportCell *cell = focusedCell();
    // A cell without a picture is left alone and is not marked changed.
    if (!cell->hasPicture())
        return;
    cell->picture.clear();
    ReportControl1->Changed();
}

// --- tools -----------------------------------------------------------------

// The tools show the font and format of the last selected cell.
void TCreportForm::showCellTools()
{
    // The flag makes applyFontTools ignore the signals raised while the widgets are set below.
    m_updatingTools = true;
    const LogFont font = ReportControl1->LastSelectedFont();
    const QString face = font.face();
    // The face is added when it is missing so that setCurrentText can show it.
    if (FontNameBox->findText(face) < 0)
        FontNameBox->addItem(face);
    FontNameBox->setCurrentText(face);
    FontSizeBox->setCurrentText(QString::number(PointSize(font)));
    // Any weight of 600 or more shows as bold.
    m_bold->setChecked(font.weight >= 600);
    m_italic->setChecked(font.italic);
    m_underline->setChecked(font.underline);
    const QList<TReportCell *> &selection = ReportControl1->document().selection;
    // An empty selection shows an empty format.
    CellDispFormt->setCurrentText(selection.isEmpty() ? QString()
                                                      : selection.last()->displayFormat);
    m_updatingTools = false;
}

// Name, size, bold, italic and underline together make the font of the
// selected cells; the rest of the record is the focused cell's.
void TCreportForm::applyFontTools()
{
    if (m_updatingTools)
        return;
    if (ReportControl1->document().selection.isEmpty())
        showCellTools();   // a tool pressed in vain shows no state of its own
    // When nothing is selected, focusedCell warns here, after showCellTools has reset the tools.
    LogFont font = focusedCell()->font;
    int size = FontSizeBox->currentText().trimmed().toInt();
    // An empty or non-positive size falls back to 9 points, and the box is set to match.
    if (size <= 0) {
        size = 9;
        FontSizeBox->setCurrentText(QStringLiteral("9"));
    }
    font.setFace(FontNameBox->currentText());
    // This is the inverse of PointSize: at 96 pixels per inch, 9 points gives -qRound(9*96/72) =
    // -12.
    font.height = -qRound(size * double(kScreenPixelsPerInch) / 72);
    font.weight = m_bold->isChecked() ? 700 : 400;
    font.italic = m_italic->isChecked() ? 1 : 0;
    font.underline = m_underline->isChecked() ? 1 : 0;
    ReportControl1->document().SetFont(font);
    ReportControl1->Changed();
}

void TCreportForm::setHorizontal(int align)
{
    focusedCell();
    // Alignment is written straight into each selected cell, while fonts and formats go through
    // the document's setters.
    for (TReportCell *cell : ReportControl1->document().selection)
        cell->hAlign = align;
    ReportControl1->Changed();
}

void TCreportForm::setVertical(int align)
{
    focusedCell();
    for (TReportCell *cell : ReportControl1->document().selection)
        cell->vAlign = align;
    ReportControl1->Changed();
}

void TCreportForm::applyFormat(const QString &format)
{
    focusedCell();
    ReportControl1->document().SetDisplayFormat(format.trimmed());
    ReportControl1->Changed();
}

void TCreportForm::insertFunction(const QString &item)
{
    // The function box is cleared before the selection check, so it is empty even when the check
    // fails.
    Lsum->setCurrentIndex(-1);
    focusedCell();
    // Functions are wrapped in angle brackets, master fields in braces and detail fields in square
    // brackets.
    ReportControl1->document().SetText(QLatin1Char('<') + item + QLatin1Char('>'));
    ReportControl1->Changed();
}

void TCreportForm::addField(QListWidget *list, QChar open, QChar close)
{
    ReportControl1->commitEditor();
    // addField does its own checks instead of calling focusedCell, so it warns and returns without
    // Abort. The field is checked before the selection.
    if (!list->currentItem()) {
        ShowWarning(QStringLiteral("没有选择数据字段"));
        return;
    }
    if (ReportControl1->document().selection.isEmpty()) {
        ShowWarning(QStringLiteral("请先选择单元格"));
        return;
    }
    ReportControl1->document().SetText(open + list->currentItem()->text() + close);
    ReportControl1->Changed();
}

void TCreportForm::AddMasterField()
{
    addField(MasterListBox, QLatin1Char('{'), QLatin1Char('}'));
}

void TCreportForm::AddDetailField()
{
    addField(DetailListBox, QLatin1Char('['), QLatin1Char(']'));
}

} // namespace Orb
