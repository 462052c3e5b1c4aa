/*
 * A dialog that asks for the title a template is saved under. OK accepts only a title that is not
 * blank after trimming, and F3 and F12 press OK and Close. Title() returns the trimmed text and is
 * read after accept.
 */
#include "report/SavePrintTableForm.h"

#include "data/Messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Orb {

TSavePrintTableForm::TSavePrintTableForm(const QString &title, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SavePrintTableForm"));
    setWindowTitle(QStringLiteral("报表模板标题录入编辑选择窗口"));
    Edit_Title = new QLineEdit(title, this);
    Edit_Title->setObjectName(QStringLiteral("Edit_Title"));
    Edit_Title->setMinimumWidth(280);
    Button_Ok = new QPushButton(QStringLiteral("确定[F3]"), this);
    Button_Ok->setObjectName(QStringLiteral("Button_Ok"));
    Button_Close = new QPushButton(QStringLiteral("关闭[F12]"), this);
    Button_Close->setObjectName(QStringLiteral("Button_Close"));
    // Close is not auto-default, so Enter in the title edit falls to OK, which was created as the
    // dialog's first auto-default button.
    Button_Close->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("报表模板标题"), Edit_Title);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button_Ok);
    buttons->addWidget(Button_Close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(Button_Ok, &QPushButton::clicked, this, &TSavePrintTableForm::okClick);
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
}

QString TSavePrintTableForm::Title() const
{
    return Edit_Title->text().trimmed();
}

void TSavePrintTableForm::okClick()
{
    // Title() trims, so an entry of only spaces counts as empty and keeps the dialog open.
    if (Title().isEmpty()) {
        Edit_Title->setFocus();
        ShowWarningOn(this, QStringLiteral("必须输入报表模板标题"));
        return;
    }
    accept();
}

void TSavePrintTableForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F3)
        Button_Ok->click();
    else if (event->key() == Qt::Key_F12)
        Button_Close->click();
    else
        QDialog::keyPressEvent(event);
}

} // namespace Orb
