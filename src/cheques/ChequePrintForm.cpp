/*
 * Dialog for previewing, adjusting, saving and printing a cheque layout with one fixed face. The
 * constructor copies the layout and face, builds the controls from the layout and connects every
 * edit to refresh. refresh rebuilds the layout from the controls through Layout() and repaints the
 * preview. Save, print and PDF also go through Layout(), so they use what the window shows. Each
 * of those actions calls RequireRight first and runs inside Guarded.
 */
#include "cheques/ChequePrintForm.h"

#include "cheques/ChequeFigures.h"
#include "data/Database.h"
#include "ui/DialogRunner.h"
#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "data/OrbFun.h"
#include "data/RunTime.h"
#include "rights/ActionRights.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTableWidget>

namespace Orb {

namespace {

// A 230 × 80 mm cheque previews at 920 × 320 pixels.
constexpr double kPreviewDotsPerMm = 4;

// Used only for the two page offsets: ±50 mm in half-millimetre steps, shown to one decimal.
QDoubleSpinBox *MmSpin(QWidget *parent, const char *name, double value)
{
    auto *s = new QDoubleSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(-50, 50);
    s->setDecimals(1);
    s->setSingleStep(0.5);
    s->setSuffix(QStringLiteral(" mm"));
    s->setValue(value);
    return s;
}

// Auto-default is off, so no button becomes the dialog's default through focus.
QPushButton *Button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Each item shows its own name, and the boxes show their captions 亿 … 分, so every placement can be
// seen without a real cheque.
ChequeFace SampleChequeFace()
{
    ChequeFace face;
    for (const QString &name : ChequeItemNames())
        face.texts[name] = name;
    face.boxes = ChequeBoxCaptions();
    return face;
}

TChequePrintForm::TChequePrintForm(const ChequeLayout &layout, const ChequeFace &face,
                                   QWidget *parent)
    : QDialog(parent), m_layout(layout), m_face(face)
{
    setObjectName(QStringLiteral("ChequePrintForm"));
    setWindowTitle(QStringLiteral("支票打印窗口"));
    auto *v = new QVBoxLayout(this);
    ImagePreview = new QLabel(this);
    ImagePreview->setObjectName(QStringLiteral("ImagePreview"));
    v->addWidget(ImagePreview);

    auto *form = new QFormLayout;
    SpinOffsetX = MmSpin(this, "SpinOffsetX", layout.offsetX);
    SpinOffsetY = MmSpin(this, "SpinOffsetY", layout.offsetY);
    CheckCalibrate = new QCheckBox(QStringLiteral("校准打印（画出各项目的框）"), this);
    CheckCalibrate->setObjectName(QStringLiteral("CheckCalibrate"));
    CheckZeroMonths = new QCheckBox(QStringLiteral("叁月至玖月前加零"), this);
    CheckZeroMonths->setObjectName(QStringLiteral("CheckZeroMonths"));
    CheckZeroMonths->setChecked(layout.zeroMonths);
    EditBackground = new QLineEdit(layout.background, this);
    EditBackground->setObjectName(QStringLiteral("EditBackground"));
    auto *backgroundRow = new QHBoxLayout;
    backgroundRow->addWidget(EditBackground);
    QPushButton *browse = Button(this, "button_background", QStringLiteral("…"));
    backgroundRow->addWidget(browse);
    // The row label shows bank and type. For the shared layout the bank is empty and only the type
    // shows.
    form->addRow(QStringLiteral("%1 %2").arg(layout.bank, layout.type), CheckCalibrate);
    form->addRow(QStringLiteral("整页左右偏移"), SpinOffsetX);
    form->addRow(QStringLiteral("整页上下偏移"), SpinOffsetY);
    form->addRow(QString(), CheckZeroMonths);
    form->addRow(QStringLiteral("扫描底图"), backgroundRow);
    v->addLayout(form);

    // Row r stands for layout.items[r] by position. Layout() relies on this order, which no sort
    // or row insertion changes here.
    GridItems = new QTableWidget(int(layout.items.size()), 6, this);
    GridItems->setObjectName(QStringLiteral("GridItems"));
    GridItems->setHorizontalHeaderLabels({QStringLiteral("项目"), QStringLiteral("左(mm)"),
                                          QStringLiteral("上(mm)"), QStringLiteral("宽(mm)"),
                                          QStringLiteral("高(mm)"), QStringLiteral("字号")});
    GridItems->verticalHeader()->hide();
    // m_loading is raised while the grid is filled, and the itemChanged handler below checks it.
    m_loading = true;
    for (int r = 0; r < layout.items.size(); ++r) {
        const ChequeLayoutItem &i = layout.items[r];
        auto *name = new QTableWidgetItem(i.name);
        // The name column is read-only because Layout() never reads it; items are matched by row.
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        GridItems->setItem(r, 0, name);
        const double values[] = {i.x, i.y, i.width, i.height, i.fontSize};
        for (int c = 0; c < 5; ++c)
            GridItems->setItem(r, c + 1, new QTableWidgetItem(QString::number(values[c])));
    }
    m_loading = false;
    v->addWidget(GridItems);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *save = Button(this, "button_save_layout", QStringLiteral("保存版式"));
    QPushButton *print = Button(this, "button_print", QStringLiteral("打印"));
    QPushButton *pdf = Button(this, "button_pdf", QStringLiteral("PDF"));
    QPushButton *close = Button(this, "button_close", QStringLiteral("关闭"));
    for (QPushButton *b : {save, print, pdf, close})
        buttons->addWidget(b);
    v->addLayout(buttons);

    connect(save, &QPushButton::clicked, this, [this] { Guarded([this] { SaveLayout(); }); });
    connect(print, &QPushButton::clicked, this, [this] { Guarded([this] { PrintToPrinter(); }); });
    connect(pdf, &QPushButton::clicked, this, [this] { Guarded([this] { choosePdf(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(browse, &QPushButton::clicked, this, [this] { Guarded([this] { pickBackground(); }); });
    for (QDoubleSpinBox *s : {SpinOffsetX, SpinOffsetY})
        connect(s, &QDoubleSpinBox::valueChanged, this, [this] { refresh(); });
    for (QCheckBox *c : {CheckCalibrate, CheckZeroMonths})
        connect(c, &QCheckBox::toggled, this, [this] { refresh(); });
    // The background path is applied only when editing finishes, so the image is not reloaded on
    // each keystroke.
    connect(EditBackground, &QLineEdit::editingFinished, this, [this] { refresh(); });
    connect(GridItems, &QTableWidget::itemChanged, this, [this] {
        if (!m_loading)
            refresh();
    });
    // The first preview, built once all controls exist.
    refresh();
}

// Starts from the layout given to the constructor, so the bank, type, page size and item names
// stay as they were. Each cell replaces its field only when it parses as a number of 0 or more. A
// cell holding "abc" or -3 keeps the constructor's value, not the last good value typed.
ChequeLayout TChequePrintForm::Layout() const
{
    ChequeLayout l = m_layout;
    l.offsetX = SpinOffsetX->value();
    l.offsetY = SpinOffsetY->value();
    l.zeroMonths = CheckZeroMonths->isChecked();
    l.background = EditBackground->text().trimmed();
    for (int r = 0; r < l.items.size() && r < GridItems->rowCount(); ++r) {
        double *fields[] = {&l.items[r].x, &l.items[r].y, &l.items[r].width, &l.items[r].height,
                            &l.items[r].fontSize};
        for (int c = 0; c < 5; ++c) {
            bool ok = false;
            // Every cell of columns 1 to 5 was filled in the constructor, so `item` is not null
            // here.
            const double value = GridItems->item(r, c + 1)->text().toDouble(&ok);
            if (ok && value >= 0)
                *fields[c] = value;
        }
    }
    return l;
}

void TChequePrintForm::refresh()
{
    // Uses the calibration check too, so the preview shows the boxes just as a calibration print
    // would.
    ImagePreview->setPixmap(QPixmap::fromImage(
        ChequePreviewImage(Layout(), m_face, kPreviewDotsPerMm, CheckCalibrate->isChecked())));
}

void TChequePrintForm::SaveLayout()
{
    RequireRight(this, TAction::Add);
    // Saves under the layout's own bank, which is empty for a layout read from the shared rows.
    SaveChequeLayout(Database::Connection(), Layout(), LogonUserName);
    ShowWarning(QStringLiteral("支票版式已保存"));
}

void TChequePrintForm::PrintToPrinter()
{
    RequireRight(this, TAction::Print);
    // Checked before the print dialog opens, so the dialog never appears when no printer is
    // installed.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        ShowWarning(QStringLiteral("未安装打印机"));
        return;
    }
    // Starts from the default printer at high resolution; the dialog can change both the printer
    // and its settings.
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (RunModal(&dialog) != QDialog::Accepted)
        return;
    if (!PrintCheque(printer, Layout(), m_face, CheckCalibrate->isChecked()))
        ShowWarning(QStringLiteral("支票打印失败"));
}

void TChequePrintForm::PrintToPdf(const QString &fileName)
{
    RequireRight(this, TAction::Print);
    // WriteChequePdf shows its own warning on failure, so the result is not checked here.
    WriteChequePdf(fileName, Layout(), m_face, CheckCalibrate->isChecked());
}

void TChequePrintForm::choosePdf()
{
    QFileDialog dialog(this, QStringLiteral("保存PDF文件"));
    dialog.setObjectName(QStringLiteral("PdfFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (RunModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // An empty name from ExportFileName writes nothing.
    const QString file = ExportFileName(dialog.selectedFiles().first(), QStringLiteral("pdf"));
    if (!file.isEmpty())
        PrintToPdf(file);
}

void TChequePrintForm::pickBackground()
{
    QFileDialog dialog(this, QStringLiteral("选择扫描的支票图像"));
    dialog.setObjectName(QStringLiteral("BackgroundFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(QStringLiteral("图像 (*.png *.jpg *.jpeg *.bmp)"));
    if (RunModal(&dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        EditBackground->setText(dialog.selectedFiles().first());
        // setText does not emit editingFinished, so the preview is refreshed directly.
        refresh();
    }
}

} // namespace Orb
