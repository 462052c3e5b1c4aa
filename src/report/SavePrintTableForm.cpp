#include "report/SavePrintTableForm.h"

#include "data/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace Orb {

TSavePrintTableForm::TSavePrintTableForm(const QString &title, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SavePrintTableForm"));
    setWindowTitle(QStringLiteral("报表模板标题录入编辑选择窗口"));
    PrintNameEdit = new QLineEdit(title);
    PrintNameEdit->setObjectName(QStringLiteral("PrintNameEdit"));
    PrintNameEdit->setMaxLength(40);   // 80 bytes of GBK
    auto *ok = new QPushButton(QStringLiteral("确定[F3]"));
    ok->setObjectName(QStringLiteral("Button_OK"));
    auto *close = new QPushButton(QStringLiteral("关闭[F12]"));
    close->setObjectName(QStringLiteral("Button_Close"));
    connect(ok, &QPushButton::clicked, this, &TSavePrintTableForm::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(new QShortcut(Qt::Key_F3, this), &QShortcut::activated, this,
            &TSavePrintTableForm::accept);
    connect(new QShortcut(Qt::Key_F12, this), &QShortcut::activated, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("报表模板标题")));
    layout->addWidget(PrintNameEdit);
    layout->addLayout(buttons);
}

QString TSavePrintTableForm::title() const
{
    return PrintNameEdit->text().trimmed();
}

void TSavePrintTableForm::accept()
{
    if (title().isEmpty()) {
        ShowWarning(QStringLiteral("必须输入报表模板标题"));
        return;
    }
    QDialog::accept();
}

} // namespace Orb
