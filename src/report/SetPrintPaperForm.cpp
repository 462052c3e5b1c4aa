/*
 * A dialog that takes a paper height and width in whole millimetres, checks both before accepting,
 * and writes them into a report header. The two edits come from MmEdit and are read back as
 * integers by WidthMm and HeightMm. okClick refuses a missing value with a warning and focus on
 * the field, and only then accepts. ApplyTo reads the edits again each time it is called, so it
 * reflects the fields as they stand at that moment.
 */
#include "report/SetPrintPaperForm.h"

#include "data/Messages.h"
#include "report/ReportDocument.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Orb {

namespace {

constexpr int kUserPaper = 256;
constexpr int kLargestMm = 5000;

QLineEdit *MmEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // The validator keeps finished input to digits from 1 to 5000, but an empty field is still
    // possible; it reads as 0 and okClick catches it.
    edit->setValidator(new QIntValidator(1, kLargestMm, edit));
    edit->setInputMethodHints(Qt::ImhDigitsOnly);
    return edit;
}

} // namespace

TSetPrintPaperForm::TSetPrintPaperForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SetPrintPaperForm"));
    setWindowTitle(QStringLiteral("自定义纸张大小设置窗口"));
    Edit_Height = MmEdit(this, "Edit_Height");
    Edit_Width = MmEdit(this, "Edit_Width");
    Button_Ok = new QPushButton(QStringLiteral("确定"), this);
    Button_Ok->setObjectName(QStringLiteral("Button_Ok"));
    Button_Close = new QPushButton(QStringLiteral("关闭"), this);
    Button_Close->setObjectName(QStringLiteral("Button_Close"));
    // Without this, Close could act as a default button and take the Enter key from Button_Ok.
    Button_Close->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(new QLabel(QStringLiteral("单位:毫米"), this));
    form->addRow(QStringLiteral("纸张高度"), Edit_Height);
    form->addRow(QStringLiteral("纸张宽度"), Edit_Width);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button_Ok);
    buttons->addWidget(Button_Close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(Button_Ok, &QPushButton::clicked, this, &TSetPrintPaperForm::okClick);
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
}

int TSetPrintPaperForm::WidthMm() const
{
    // toInt gives 0 for empty or non-numeric text, which okClick treats as missing.
    return Edit_Width->text().toInt();
}

int TSetPrintPaperForm::HeightMm() const
{
    return Edit_Height->text().toInt();
}

void TSetPrintPaperForm::okClick()
{
    // Width is checked first, so with both fields empty only the width warning shows and the focus
    // lands on the width.
    if (WidthMm() <= 0) {
        Edit_Width->setFocus();
        ShowWarningOn(this, QStringLiteral("必须输入纸张宽度"));
        return;
    }
    if (HeightMm() <= 0) {
        Edit_Height->setFocus();
        ShowWarningOn(this, QStringLiteral("必须输入纸张高度"));
        return;
    }
    accept();
}

void TSetPrintPaperForm::ApplyTo(ReportHeader &header) const
{
    // Each axis is converted with its own factor and then rounded to whole page pixels.
    header.pageWidth = qRound(WidthMm() * kMmToPixelsX);
    header.pageHeight = qRound(HeightMm() * kMmToPixelsY);
    header.paperSize = kUserPaper;
    header.orientation = 1;
    // The paper fields are in tenths of a millimetre, so a width of 210 mm is stored as 2100.
    header.paperWidth = WidthMm() * 10;
    header.paperLength = HeightMm() * 10;
}

} // namespace Orb
