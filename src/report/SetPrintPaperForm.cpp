#include "report/SetPrintPaperForm.h"

#include "data/Messages.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Orb {

namespace {

// An empty box reads 0: the special value text shows nothing.
QSpinBox *MmBox(const char *name, int value)
{
    auto *box = new QSpinBox;
    box->setObjectName(QLatin1String(name));
    box->setRange(0, 5000);
    box->setSpecialValueText(QStringLiteral(" "));
    box->setValue(value);
    return box;
}

} // namespace

TSetPrintPaperForm::TSetPrintPaperForm(int widthMm, int heightMm, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SetPrintPaperForm"));
    setWindowTitle(QStringLiteral("自定义纸张大小设置窗口"));
    m_height = MmBox("PaperHeightEdit", heightMm);
    m_width = MmBox("PaperWidthEdit", widthMm);
    auto *form = new QFormLayout;
    form->addRow(new QLabel(QStringLiteral("单位:毫米")));
    form->addRow(QStringLiteral("纸张高度"), m_height);
    form->addRow(QStringLiteral("纸张宽度"), m_width);
    auto *buttons = new QDialogButtonBox;
    QPushButton *ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OkButton"));
    QPushButton *cancel = buttons->addButton(QStringLiteral("取消"),
                                             QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TSetPrintPaperForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

int TSetPrintPaperForm::widthMm() const { return m_width->value(); }
int TSetPrintPaperForm::heightMm() const { return m_height->value(); }

void TSetPrintPaperForm::accept()
{
    if (widthMm() <= 0) {
        ShowWarning(QStringLiteral("必须输入纸张宽度"));
        return;
    }
    if (heightMm() <= 0) {
        ShowWarning(QStringLiteral("必须输入纸张高度"));
        return;
    }
    QDialog::accept();
}

} // namespace Orb
