/*
 * A dialog that edits a template header's margins and paper. The file constructor loads a template
 * into m_doc and keeps "确定" disabled when loading fails. The header constructor edits a copy of a
 * given header and has no file to save. build primes the QPrinter from the header and fills the
 * margin boxes. Setup either changes the printer's page or, when there is no file, may set a user
 * paper size. accept copies the printer's page into the header unless user paper is chosen,
 * applies the margins and, when there is a file, saves it.
 */
#include "report/MarginForm.h"

#include "report/ReportPaper.h"
#include "report/ReportStream.h"
#include "report/SetPrintPaperForm.h"

#include "ui/DialogRunner.h"
#include "data/Messages.h"
#include "forms/SelectReportForm.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Orb {

namespace {

QSpinBox *MarginBox(const QString &name, int value)
{
    auto *box = new QSpinBox;
    box->setObjectName(name);
    // Margins are limited to 0–200 mm. QSpinBox clamps an out-of-range header value into that
    // range.
    box->setRange(0, 200);
    box->setValue(value);
    return box;
}

} // namespace

TMarginForm::TMarginForm(const QString &templateFile, QWidget *parent)
    : QDialog(parent), m_file(templateFile), m_printer(std::make_unique<QPrinter>())
{
    // On failure m_doc keeps its default header. m_loaded stays false, which disables "确定" and
    // makes accept return early.
    m_loaded = LoadReportFile(m_doc, templateFile) == StreamResult::Ok;
    if (!m_loaded)
        ShowWarning(QStringLiteral("格式不正确"));
    build();
}

TMarginForm::TMarginForm(const ReportHeader &header, QWidget *parent)
    : QDialog(parent), m_loaded(true), m_printer(std::make_unique<QPrinter>())
{
    m_doc.header = header;
    // User paper is recognised by the header's paper size code.
    m_userPaper = header.paperSize == kUserPaperSize;
    build();
}

void TMarginForm::build()
{
    setObjectName(QStringLiteral("MarginForm"));
    setWindowTitle(QStringLiteral("报表属性设置"));
    // The printer must be set from the header before showPaper reads its page layout.
    ApplyPaperSettings(*m_printer, m_doc.header);
    const ReportHeader &h = m_doc.header;
    m_left = MarginBox(QStringLiteral("LeftMarginEdit"), h.leftMarginMm);
    m_top = MarginBox(QStringLiteral("TopMarginEdit"), h.topMarginMm);
    m_right = MarginBox(QStringLiteral("RightMarginEdit"), h.rightMarginMm);
    m_bottom = MarginBox(QStringLiteral("BottomMarginEdit"), h.bottomMarginMm);
    auto *form = new QFormLayout;
    form->addRow(new QLabel(QStringLiteral("单位:毫米")));
    form->addRow(QStringLiteral("左边距:"), m_left);
    form->addRow(QStringLiteral("上边距:"), m_top);
    form->addRow(QStringLiteral("右边距:"), m_right);
    form->addRow(QStringLiteral("下边距:"), m_bottom);
    auto *paperRow = new QHBoxLayout;
    m_paper = new QLabel;
    m_paper->setObjectName(QStringLiteral("PaperLabel"));
    m_paper->setMinimumWidth(150);
    auto *setup = new QPushButton(QStringLiteral("Setup"));
    setup->setObjectName(QStringLiteral("SetupButton"));
    paperRow->addWidget(m_paper, 1);
    paperRow->addWidget(setup);
    form->addRow(QStringLiteral("打印纸:"), paperRow);
    auto *buttons = new QDialogButtonBox;
    QPushButton *ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setEnabled(m_loaded);
    QPushButton *cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TMarginForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(setup, &QPushButton::clicked, this, &TMarginForm::setupPaper);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    showPaper();
}

TMarginForm::~TMarginForm() = default;

void TMarginForm::showPaper()
{
    const ReportHeader &h = m_doc.header;
    if (m_userPaper) {
        // The header's paper sizes are shown divided by 10 as millimetres, so 2100 appears as 210.
        m_paper->setText(QStringLiteral("自定义 %1×%2毫米")
                             .arg(h.paperWidth / 10)
                             .arg(h.paperLength / 10));
        return;
    }
    const QPageLayout page = m_printer->pageLayout();
    m_paper->setText(page.pageSize().name()
                     + (page.orientation() == QPageLayout::Landscape ? QStringLiteral(" 横向")
                                                                     : QStringLiteral(" 纵向")));
}

// The designer offers its own paper size beside the printer's papers.
void TMarginForm::setupPaper()
{
    // Only the file-less (designer) form offers a user paper size. When chooseUserPaper returns
    // true, the printer's page setup is skipped.
    if (m_file.isEmpty() && chooseUserPaper())
        return;
    QPageSetupDialog dialog(m_printer.get(), this);
    // Accepting the printer's page setup switches the template back from user paper to the
    // printer's paper.
    if (RunModal(&dialog) == QDialog::Accepted)
        m_userPaper = false;
    showPaper();
}

// True when the user chose a size of his own (or left the choice).
bool TMarginForm::chooseUserPaper()
{
    const int way = ChooseOneOfTwo(this, QStringLiteral("操作选择窗口"),
                                   QStringLiteral("自定义纸张大小"),
                                   QStringLiteral("打印机纸张设置"));
    // A choice of 1 opens the custom-size form. A choice of 0 returns true, so setupPaper stops.
    // Any other value returns false, and setupPaper goes on to the printer's page setup.
    if (way != 1)
        return way == 0;
    TSetPrintPaperForm paper(this);
    if (RunModal(&paper) == QDialog::Accepted) {
        // The user size is written into the header first, and then the printer is set again from
        // that header so the two match.
        paper.ApplyTo(m_doc.header);
        m_userPaper = true;
        ApplyPaperSettings(*m_printer, m_doc.header);
        showPaper();
    }
    // Returns true even when the size form is cancelled, so no printer dialog follows.
    return true;
}

void TMarginForm::accept()
{
    if (!m_loaded)
        return;
    // With printer paper, the page size and paper settings are taken from the printer into the
    // header. With user paper, the header keeps the page size it was given.
    if (!m_userPaper) {
        int width = 0, height = 0;
        PageSizeFromPrinter(*m_printer, width, height);
        ReadPaperSettings(*m_printer, m_doc.header);
        m_doc.header.pageWidth = width;
        m_doc.header.pageHeight = height;
    }
    // The margins are applied after the page size is settled.
    m_doc.setMarginsMm(m_left->value(), m_top->value(), m_right->value(), m_bottom->value());
    // If saving fails, the dialog stays open with a warning.
    if (!m_file.isEmpty() && !SaveReportFile(m_doc, m_file)) {
        ShowWarning(QStringLiteral("无法保存报表模板：") + m_file);
        return;
    }
    QDialog::accept();
}

} // namespace Orb
