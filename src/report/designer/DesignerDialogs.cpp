/*
 * Builds the designer's small modal dialogs for table size, split count, cell borders, diagonals
 * and colours. Each constructor fills its widgets from the preset it is given and adds a shared
 * OK/Cancel row. Callers read the results through getters that convert the widget states back to
 * cell values: checked boxes become flags or OR-ed bit masks, and combo indexes become line
 * widths. Colour choices are held in members and updated each time a colour picker closes.
 */
#include "report/designer/DesignerDialogs.h"

#include "report/ReportPainter.h"

#include "ui/DialogRunner.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Orb {

namespace {

// OK and cancel under the dialog's own rows.
void AddOkCancel(QDialog *dialog, QBoxLayout *layout)
{
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OkButton"));
    // OK is the default button, so Enter accepts the dialog.
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("取消"),
                                             QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
}

// The range is set before the value so the preset fits; QSpinBox clamps any value outside the
// range.
QSpinBox *CountBox(const char *name, int low, int high, int value)
{
    auto *box = new QSpinBox;
    box->setObjectName(QLatin1String(name));
    box->setRange(low, high);
    box->setValue(value);
    return box;
}

} // namespace

TfrmNewTable::TfrmNewTable(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewTable"));
    setWindowTitle(QStringLiteral("请输入表格的行列的数目"));
    // Rows run from 1 to 200 with 10 preset, and columns from 1 to 40 with 6 preset.
    m_rows = CountBox("RowsEdit", 1, 200, 10);
    m_columns = CountBox("ColumnsEdit", 1, 40, 6);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("行："), m_rows);
    form->addRow(QStringLiteral("列："), m_columns);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    AddOkCancel(this, layout);
}

int TfrmNewTable::rows() const { return m_rows->value(); }
int TfrmNewTable::columns() const { return m_columns->value(); }

TVSplitForm::TVSplitForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VSplitForm"));
    setWindowTitle(QStringLiteral("横向拆分单元格"));
    // The lower bound of 2 means a split always makes at least two parts.
    m_count = CountBox("CountEdit", 2, 50, 2);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("拆分数目："), m_count);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    AddOkCancel(this, layout);
}

int TVSplitForm::count() const { return m_count->value(); }

TBorderForm::TBorderForm(const TReportCell &cell, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BorderForm"));
    setWindowTitle(QStringLiteral("边框线"));
    // Index 0 to 3 means left, top, right and bottom in every array and in border(side).
    const char *names[4] = {"LeftLine", "TopLine", "RightLine", "BottomLine"};
    const QString captions[4] = {QStringLiteral("左边线"), QStringLiteral("上边线"),
                                 QStringLiteral("右边线"), QStringLiteral("下边线")};
    const CellBorder preset[4] = {cell.leftBorder, cell.topBorder, cell.rightBorder,
                                  cell.bottomBorder};
    auto *grid = new QGridLayout;
    for (int side = 0; side < 4; ++side) {
        m_lines[side] = new QCheckBox(captions[side]);
        m_lines[side]->setObjectName(QLatin1String(names[side]));
        m_lines[side]->setChecked(preset[side].on);
        m_widths[side] = new QComboBox;
        m_widths[side]->setObjectName(QLatin1String(names[side]) + QStringLiteral("Width"));
        m_widths[side]->addItems({QStringLiteral("1"), QStringLiteral("2")});
        // A width of 2 or more selects "2" and anything less selects "1"; for example, a stored
        // width of 3 reopens as 2, and 0 reopens as 1.
        m_widths[side]->setCurrentIndex(preset[side].width >= 2 ? 1 : 0);
        grid->addWidget(m_lines[side], side, 0);
        grid->addWidget(new QLabel(QStringLiteral("线宽:")), side, 1);
        grid->addWidget(m_widths[side], side, 2);
    }
    auto *all = new QPushButton(QStringLiteral("添加全部"));
    all->setObjectName(QStringLiteral("AllButton"));
    auto *none = new QPushButton(QStringLiteral("取消全部"));
    none->setObjectName(QStringLiteral("NoneButton"));
    connect(all, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { tickAll(false); });
    grid->addWidget(all, 4, 0);
    grid->addWidget(none, 4, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    AddOkCancel(this, layout);
}

void TBorderForm::tickAll(bool on)
{
    for (QCheckBox *box : m_lines)
        box->setChecked(on);
}

// The flag is 1 or 0, and the width is the combo index plus one. The width is reported even when
// the side is unchecked.
CellBorder TBorderForm::border(int side) const
{
    return CellBorder{quint8(m_lines[side]->isChecked() ? 1 : 0),
                      m_widths[side]->currentIndex() + 1};
}

TDiagonalForm::TDiagonalForm(qint32 bits, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DiagonalForm"));
    setWindowTitle(QStringLiteral("斜线设置"));
    const qint32 masks[6] = {kDiagTopLeftToBottomRight, kDiagTopLeftToRightMiddle,
                             kDiagTopLeftToBottomMiddle, kDiagTopRightToBottomLeft,
                             kDiagTopRightToLeftMiddle, kDiagTopRightToBottomMiddle};
    const QString captions[6] = {
        QStringLiteral("左上角到右下角"), QStringLiteral("左上角到右边中点"),
        QStringLiteral("左上角到下边中点"), QStringLiteral("右上角到左下角"),
        QStringLiteral("右上角到左边中点"), QStringLiteral("右上角到下边中点")};
    auto *grid = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        m_boxes[i] = new QCheckBox(captions[i]);
        // The name encodes the corner and the position in that group; for example, i = 4 gives
        // "RightDiagonal2".
        m_boxes[i]->setObjectName(QStringLiteral("%1Diagonal%2")
                                      .arg(i < 3 ? QStringLiteral("Left")
                                                 : QStringLiteral("Right"))
                                      .arg(i % 3 + 1));
        // The mask is kept on the box itself, so bits() can rebuild the value without a separate
        // table.
        m_boxes[i]->setProperty("bit", masks[i]);
        m_boxes[i]->setChecked(bits & masks[i]);
        // Row i % 3 and column i / 3 put the three top-left diagonals in column 0 and the three
        // top-right ones in column 1; for example, i = 4 lands at row 1, column 1.
        grid->addWidget(m_boxes[i], i % 3, i / 3);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    AddOkCancel(this, layout);
}

qint32 TDiagonalForm::bits() const
{
    // Only the six masks shown can come back; any other bits in the preset are dropped.
    qint32 bits = 0;
    for (const QCheckBox *box : m_boxes) {
        if (box->isChecked())
            bits |= box->property("bit").toInt();
    }
    return bits;
}

TColorForm::TColorForm(qint32 textColor, qint32 backColor, QWidget *parent)
    : QDialog(parent), m_text(textColor), m_back(backColor)
{
    setObjectName(QStringLiteral("ColorForm"));
    setWindowTitle(QStringLiteral("颜色设置"));
    m_textButton = new QPushButton(QStringLiteral("前景色"));
    m_textButton->setObjectName(QStringLiteral("TextColorButton"));
    m_backButton = new QPushButton(QStringLiteral("背景色"));
    m_backButton->setObjectName(QStringLiteral("BackColorButton"));
    connect(m_textButton, &QPushButton::clicked, this, [this] { pick(m_text); });
    connect(m_backButton, &QPushButton::clicked, this, [this] { pick(m_back); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_textButton);
    layout->addWidget(m_backButton);
    AddOkCancel(this, layout);
    showColors();
}

// The colour is edited through the reference, so the member itself changes; a cancelled picker
// leaves it as it was.
void TColorForm::pick(qint32 &color)
{
    QColorDialog dialog(WinColor(color), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (RunModal(&dialog) == QDialog::Accepted)
        color = ToWinColor(dialog.selectedColor());
    showColors();
}

// Each button shows its colour as a swatch.
void TColorForm::showColors()
{
    // The colour's name is drawn as a 24-pixel left border on the button.
    const auto swatch = [](QPushButton *button, qint32 color) {
        button->setStyleSheet(QStringLiteral("border-left: 24px solid %1;")
                                  .arg(WinColor(color).name()));
    };
    swatch(m_textButton, m_text);
    swatch(m_backButton, m_back);
}

} // namespace Orb
