#include "forms/ReasonDialog.h"

#include "data/Messages.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Orb {

TReasonDialog::TReasonDialog(const ReasonTexts &texts, QWidget *parent)
    : QDialog(parent), m_missing(texts.missing)
{
    setObjectName(texts.objectName);
    setWindowTitle(texts.title);
    auto *box = new QVBoxLayout(this);
    auto *what = new QLabel(texts.what, this);
    what->setObjectName(texts.labelName);
    box->addWidget(what);
    box->addWidget(new QLabel(texts.caption, this));
    EditReason = new QLineEdit(this);
    EditReason->setObjectName(QStringLiteral("EditReason"));
    EditReason->setMaxLength(80);
    box->addWidget(EditReason);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("button_ok"));
    QPushButton *cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("button_cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    box->addWidget(buttons);
}

QString TReasonDialog::Reason() const
{
    return EditReason->text().trimmed();
}

void TReasonDialog::accept()
{
    if (Reason().isEmpty()) {
        ShowWarning(m_missing);
        EditReason->setFocus();
        return;
    }
    QDialog::accept();
}

} // namespace Orb
