/*
 * Builds the window in which the logged-on user changes their own password, and registers it with
 * the window registry. The constructor lays out three password edits (old, new, confirm) and two
 * buttons, with F3 and F4 shortcuts that click those buttons, so keys and mouse take the same
 * path. okClick checks the old password against LogonUserID's stored one, then that both new
 * entries are filled and agree, and only then calls ChangeUserPassword. Each refusal shows a
 * warning and moves focus to a field; leaving by either button clears the two new-password edits.
 */
#include "rights/PasswordChangeForm.h"

#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "data/RunTime.h"
#include "rights/OrbChild.h"
#include "rights/UserPassword.h"
#include "rights/PasswordEdit.h"
#include "rights/WindowRegistry.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

namespace Orb {

// Qt::Window makes this a top-level window even though it has a parent.
TPasswordChangeForm::TPasswordChangeForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("PasswordChangeForm"));
    setWindowTitle(QStringLiteral("用户口令修改窗口"));
    setMinimumSize(194, 129);
    setMaximumSize(286, 185);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    // The edits are created old, new, confirm, and Qt's default tab order follows creation order,
    // so Tab moves through them in that sequence.
    auto edit = [this](const char *name) { return NewPasswordEdit(this, name); };
    OrbEdit3 = edit("OrbEdit3");
    OrbEdit1 = edit("OrbEdit1");
    OrbEdit2 = edit("OrbEdit2");
    Button_ok = new QPushButton(QStringLiteral("确定[F3]"), this);
    Button_ok->setObjectName(QStringLiteral("Button_ok"));
    Button_Close = new QPushButton(QStringLiteral("关闭[F4]"), this);
    Button_Close->setObjectName(QStringLiteral("Button_Close"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("老口令"), OrbEdit3);
    form->addRow(QStringLiteral("新口令"), OrbEdit1);
    form->addRow(QStringLiteral("确认新口令"), OrbEdit2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button_ok);
    buttons->addWidget(Button_Close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(270, 160);

    // Only the OK path is wrapped in Guarded; the shortcuts below click the buttons, so F3 goes
    // through the same wrapper.
    connect(Button_ok, &QPushButton::clicked, this, [this] { Guarded([this] { okClick(); }); });
    connect(Button_Close, &QPushButton::clicked, this, [this] { closeClick(); });
    new QShortcut(QKeySequence(Qt::Key_F3), this, [this] { Button_ok->click(); });
    new QShortcut(QKeySequence(Qt::Key_F4), this, [this] { Button_Close->click(); });

    // The properties are set before Attach is called.
    OrbChild = new TOrbChild(this);
    OrbChild->Language = QStringLiteral("GB");
    OrbChild->DataBaseName = QStringLiteral("OrbCashierDataBase");
    OrbChild->SqlType = AppSqlType;
    OrbChild->Attach();
}

void TPasswordChangeForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each time the window is shown, typing starts in the old-password edit.
    OrbEdit3->setFocus();
}

void TPasswordChangeForm::okClick()
{
    // Old and new entries are compared after trimming, so leading or trailing spaces do not count.
    const QString oldPassword = OrbEdit3->text().trimmed();
    // Returns void, so each check below can refuse and leave in a single return statement.
    auto refuse = [](QLineEdit *focus, const char *text) {
        ShowWarning(QString::fromUtf8(text));
        focus->setFocus();
    };
    if (oldPassword.isEmpty())
        return refuse(OrbEdit1, "必须输入新口令");
    // The old password is verified before the new ones are looked at, so a wrong old password is
    // reported first even when the new fields are empty.
    if (!CheckUserPassword(LogonUserID, oldPassword))
        return refuse(OrbEdit3, "错误的老口令");
    if (OrbEdit1->text().trimmed().isEmpty())
        return refuse(OrbEdit1, "必须输入新口令");
    if (OrbEdit2->text().trimmed().isEmpty())
        return refuse(OrbEdit2, "必须输入新口令");
    if (OrbEdit1->text().trimmed() != OrbEdit2->text().trimmed())
        return refuse(OrbEdit1, "新口令与确认的新口令不一致");
    if (!ChangeUserPassword(LogonUserID, OrbEdit1->text()))
        return refuse(OrbEdit1, "口令改变过程发生错误");
    // Success is reported before the window closes, and the new-password fields are cleared so a
    // later opening starts empty.
    ShowWarning(QStringLiteral("口令改变成功"));
    clearNew();
    close();
}

void TPasswordChangeForm::closeClick()
{
    clearNew();
    close();
}

// Clears only the new and confirm edits; the old-password edit keeps its text.
void TPasswordChangeForm::clearNew()
{
    OrbEdit1->clear();
    OrbEdit2->clear();
}

void RegisterRightsWindows()
{
    // Group and program are left empty, which the registry header defines as no rights look-up for
    // this window; the window is created with the main window as its parent.
    RegisterWindow({QStringLiteral("PasswordChangeForm"), QString(), QString(),
                    [](QWidget *main) { return new TPasswordChangeForm(main); }});
}

} // namespace Orb
