/*
 * Dialog in which a user replaces a password the administrator gave. It has two password edits, an
 * OK button that validates and stores the new password, and a cancel that rejects. F3 and F4 click
 * the same buttons, so every path goes through okClick or reject.
 */
#include "rights/FirstPasswordForm.h"

#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "rights/LogonGuard.h"
#include "rights/UserPassword.h"
#include "rights/PasswordEdit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace Orb {

TFirstPasswordForm::TFirstPasswordForm(const QString &userId, const QString &givenPassword,
                                       QWidget *parent)
    : QDialog(parent), m_userId(userId), m_given(givenPassword.trimmed())
{
    setObjectName(QStringLiteral("FirstPasswordForm"));
    setWindowTitle(QStringLiteral("首次登录修改口令窗口"));
    auto edit = [this](const char *name) { return NewPasswordEdit(this, name); };
    OrbEdit1 = edit("OrbEdit1");
    OrbEdit2 = edit("OrbEdit2");
    Button_ok = new QPushButton(QStringLiteral("确定[F3]"), this);
    Button_ok->setObjectName(QStringLiteral("Button_ok"));
    // Neither button becomes the dialog's default, so Enter in an edit does not press one.
    Button_ok->setAutoDefault(false);
    Button_Close = new QPushButton(QStringLiteral("取消[F4]"), this);
    Button_Close->setObjectName(QStringLiteral("Button_Close"));
    Button_Close->setAutoDefault(false);

    auto *why = new QLabel(QStringLiteral("您的口令是管理员设置的初始口令，"
                                          "请改为只有您自己知道的口令后再使用系统。"),
                           this);
    why->setWordWrap(true);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("新口令"), OrbEdit1);
    form->addRow(QStringLiteral("确认新口令"), OrbEdit2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button_ok);
    buttons->addWidget(Button_Close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(why);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(Button_ok, &QPushButton::clicked, this, [this] { Guarded([this] { okClick(); }); });
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
    new QShortcut(QKeySequence(Qt::Key_F3), this, [this] { Button_ok->click(); });
    new QShortcut(QKeySequence(Qt::Key_F4), this, [this] { Button_Close->click(); });
}

void TFirstPasswordForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus goes to the first edit each time the dialog is shown.
    OrbEdit1->setFocus();
}

void TFirstPasswordForm::okClick()
{
    // Both entries are trimmed before comparison, so surrounding spaces never count.
    const QString password = OrbEdit1->text().trimmed();
    // Each refusal warns, returns the focus to the first edit and leaves the dialog open.
    auto refuse = [this](const char *text) {
        ShowWarning(QString::fromUtf8(text));
        OrbEdit1->setFocus();
    };
    if (password.isEmpty())
        return refuse("必须输入新口令");
    if (password != OrbEdit2->text().trimmed())
        return refuse("新口令与确认的新口令不一致");
    if (password == m_given)
        return refuse("新口令不能与管理员设置的初始口令相同");
    if (!ChangeUserPassword(m_userId, password))
        return refuse("口令改变过程发生错误");
    // The mark is cleared only after the password change succeeded, so a failed change keeps the
    // user bound to change it.
    SetMustChangePassword(m_userId, false);
    accept();
}

} // namespace Orb
