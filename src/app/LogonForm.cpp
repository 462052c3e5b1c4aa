/*
 * A logon dialog whose editable box lists the active user names, beside a masked password field;
 * F3 and F4 click OK and Cancel, and a button opens the server link window. OK first refuses while
 * any id matching the typed name is in its logon wait, then checks the name and password. A match
 * clears that id's failures, may require a new password, sets the logged-on values and accepts. A
 * miss records a failure for each matching id, and after repeated misses the dialog rejects.
 */
#include "app/LogonForm.h"

#include "components/OneLineText.h"
#include "app/SetServerLinkForm.h"
#include "ui/ComboBoxItems.h"
#include "ui/DialogRunner.h"
#include "data/ErrorTranslation.h"
#include "data/OrbFun.h"
#include "data/Settings.h"
#include "rights/FirstPasswordForm.h"
#include "rights/LogonGuard.h"
#include "rights/OrbChild.h"
#include "rights/UserPassword.h"
#include "rights/WidgetTag.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSqlQuery>

namespace Orb {

TLogonForm::TLogonForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LogonForm"));
    setWindowTitle(QStringLiteral("用户登录窗口"));
    UserIDBox = new QComboBox(this);
    UserIDBox->setObjectName(QStringLiteral("UserIDBox"));
    UserIDBox->setEditable(true);
    // NoInsert keeps typed names out of the list, so the list shows only the names read from the
    // table.
    UserIDBox->setInsertPolicy(QComboBox::NoInsert);
    UserIDBox->setMinimumWidth(180);
    KeepOneLine(UserIDBox, 20);
    PasswordEdit = new QLineEdit(this);
    PasswordEdit->setObjectName(QStringLiteral("PasswordEdit"));
    PasswordEdit->setEchoMode(QLineEdit::Password);
    for (QWidget *w : {static_cast<QWidget *>(UserIDBox), static_cast<QWidget *>(PasswordEdit)})
        SetWidgetTag(w, 100);
    ButtonOK = new QPushButton(QStringLiteral("确定[F3]"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setAutoDefault(false);
    ButtonServer = new QPushButton(QStringLiteral("服务器设置"), this);
    ButtonServer->setObjectName(QStringLiteral("ButtonServer"));
    ButtonServer->setAutoDefault(false);
    ButtonCancel = new QPushButton(QStringLiteral("取消[F4]"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setAutoDefault(false);

    auto *title = new QLabel(QStringLiteral("Orb出纳记账管理系统"), this);
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 5);
    f.setBold(true);
    title->setFont(f);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("用户名称"), UserIDBox);
    form->addRow(QStringLiteral("用户口令"), PasswordEdit);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonServer);
    buttons->addWidget(ButtonCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    layout->addLayout(form);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    connect(ButtonOK, &QPushButton::clicked, this, [this] { Guarded([this] { okClick(); }); });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonServer, &QPushButton::clicked, this,
            [this] { Guarded([this] { serverClick(); }); });
    new QShortcut(QKeySequence(Qt::Key_F3), this, [this] { ButtonOK->click(); });
    new QShortcut(QKeySequence(Qt::Key_F4), this, [this] { ButtonCancel->click(); });

    auto *child = new TOrbChild(this);
    child->Language = QStringLiteral("GB");
    child->Attach();

    // Only users whose STOP_RIGHT is '有效' are offered. The index and edit text are then cleared so
    // no name is preselected.
    auto q = OpenSql(
        QStringLiteral("SELECT  USE_NAME from SYS_USER_TABLE WHERE STOP_RIGHT ='有效'"));
    FillComboBoxItems(UserIDBox, *q, QStringLiteral("USE_NAME"));
    UserIDBox->setCurrentIndex(-1);
    UserIDBox->setEditText(QString());
}

void TLogonForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    UserIDBox->setFocus();
}

void TLogonForm::okClick()
{
    // The typed text can match several active ids. A waiting id blocks the attempt before the
    // password is checked, even if the password is right.
    const QStringList ids = ActiveUserIds(UserIDBox->currentText());
    for (const QString &id : ids) {
        if (const int wait = LogonWaitSeconds(id); wait > 0) {
            ShowWarning(QStringLiteral("用户“%1”已连续%2次登录失败，请%3秒后再试")
                            .arg(id)
                            .arg(FailedLogons(id))
                            .arg(wait));
            return;
        }
    }
    const LogonUser user = FindLogonUser(UserIDBox->currentText(), PasswordEdit->text());
    if (user.found) {
        ClearFailedLogons(user.id);
        // When a change is required but not made, this returns with the dialog open and no
        // logged-on values set.
        if (MustChangePassword(user.id) && !ChangeGivenPassword(user.id))
            return;
        LogonUserName = user.name;
        LogonUserID = user.id;
        LogonSysUser = user.sysUser;
        // Reads back the input method stored under this key by the enrolment step.
        ImeName = ReadRegistryText(QStringLiteral("OrbCashierImes"));
        accept();
        return;
    }
    // Each id matching the typed text gets a failure. An unknown name matches none and records
    // nothing.
    for (const QString &id : ids)
        RecordFailedLogon(id);
    // m_failures counts misses in this dialog only. Misses one to three warn and let the user
    // retry; at the fourth, m_failures is already 3 and the dialog rejects.
    if (m_failures < 3) {
        ++m_failures;
        ShowWarning(QStringLiteral("错误的用户编号或错误的口令"));
        // Selected, so the id typed again replaces the wrong one.
        UserIDBox->setFocus();
        UserIDBox->lineEdit()->selectAll();
        return;
    }
    ShowWarning(QStringLiteral("您可能是非法的用户,不能登录系统"));
    reject();
}

// The password the administrator gave is replaced before the user goes on;
// without a new one the logon stays open.
bool TLogonForm::ChangeGivenPassword(const QString &userId)
{
    // The form receives the password just typed, which is the initial one the administrator set.
    TFirstPasswordForm form(userId, PasswordEdit->text(), this);
    if (RunModal(&form) == QDialog::Accepted)
        return true;
    ShowWarning(QStringLiteral("必须修改管理员设置的初始口令后才能登录系统"));
    PasswordEdit->clear();
    PasswordEdit->setFocus();
    return false;
}

void TLogonForm::serverClick()
{
    // The result of the server window is not used, and the logon dialog stays open either way.
    TSetServerLinkForm form(this);
    RunModal(&form);
}

} // namespace Orb
