/*
 * Builds the reason dialog from its texts. The OK button stays refused while the trimmed reason is
 * empty.
 */
#include "forms/ReasonDialog.h"

#include "data/Messages.h"
#include "ui/DialogButtons.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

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
    AddAcceptCancel(this, box);
}

QString TReasonDialog::Reason() const
{
    // Trimmed, so a reason of spaces only counts as empty.
    return EditReason->text().trimmed();
}

void TReasonDialog::accept()
{
    // The dialog stays open and focus returns to the reason line.
    if (Reason().isEmpty()) {
        ShowWarning(m_missing);
        EditReason->setFocus();
        return;
    }
    QDialog::accept();
}

} // namespace Orb
