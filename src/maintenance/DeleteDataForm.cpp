/*
 * Offers four deletions as radio buttons and runs the checked one. On OK the form checks the
 * delete right, then chosenStatements asks for the year or account, shows what would go and asks
 * again. Only after that is a backup archive written, and only then do the statements run under a
 * progress window. A withdrawal, an empty count or a failed backup returns before anything is
 * deleted, and a std::exception from the deletion is shown as an error.
 */
#include "maintenance/DeleteDataForm.h"

#include "cashier/PickMoneyAccount.h"
#include "ui/DialogRunner.h"
#include "ui/OrbThread.h"
#include "forms/FormButtons.h"
#include "forms/YearForm.h"
#include "data/Messages.h"
#include "data/RunTime.h"
#include "maintenance/DeleteData.h"
#include "maintenance/DeletionBackup.h"
#include "rights/ActionRights.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Orb {

namespace {

// Captions in button-id order: the index of each is the item chosenStatements switches on, so 0 is
// the year, 1 the account, 2 the employees and 3 everything.
const char *const kItems[] = {"删除等于指定年份的借贷记录和台账资料",
                              "删除指定资金账号的借贷记录和台账资料", "删除全部员工资料",
                              "删除全部数据资料"};

} // namespace

TDeleteDataForm::TDeleteDataForm(QWidget *owner) : TOrbBaseForm(owner)
{
    setObjectName(QStringLiteral("DeleteDataForm"));
    setWindowTitle(QStringLiteral("数据删除选择窗口"));
    // The same group and program names the window is registered under in the maintenance menu.
    ComposeName = QStringLiteral("系统管理");
    ProgramName = QStringLiteral("过时数据删除");
    RadioGroup1 = new QGroupBox(this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioItems = new QButtonGroup(this);
    auto *items = new QVBoxLayout(RadioGroup1);
    for (int i = 0; i < 4; ++i) {
        auto *radio = new QRadioButton(QString::fromUtf8(kItems[i]), RadioGroup1);
        radio->setObjectName(QStringLiteral("RadioItem%1").arg(i));
        // The id is the index into kItems; checkedId returns it, or -1 while nothing is checked.
        RadioItems->addButton(radio, i);
        items->addWidget(radio);
    }
    QWidget *buttons = ButtonRow(this);
    Button_ok = PopButton(buttons, "Button_ok", QStringLiteral("确定"));
    Button_Close = PopButton(buttons, "Button_Close", QStringLiteral("关闭"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup1);
    layout->addWidget(buttons);
    ConnectStep(Button_ok, this, &TDeleteDataForm::okClick);
    connect(Button_Close, &QPushButton::clicked, this, &QWidget::close);
}

void TDeleteDataForm::FirstShow()
{
    ReadRights();
    // Without the add right the options stay disabled, so no item can be checked.
    RadioGroup1->setEnabled(Rights.add);
}

QStringList TDeleteDataForm::chosenStatements(int item)
{
    switch (item) {
    case 0: {
        TYearForm year(this);
        if (RunModal(&year) != QDialog::Accepted)
            return {};
        const QString y = year.YearEdit->text().trimmed();
        if (!confirmCounted(TDeleteChoice::Year, y, y))
            return {};
        // The working year is the one being booked: a slip of the finger
        // there costs the current books, so it is asked a second time.
        if (y.toInt() >= WorkDate.left(4).toInt()
            && !Ask(QStringLiteral("%1年是当前工作日期所在的年份，删除后本年的借贷记录和台账都将"
                                   "不存在，是否确实要删除？")
                        .arg(y)))
            return {};
        // Reached after both questions when the year is at or past the working year: with WorkDate
        // starting 2025, year 2025 is asked twice and 2024 once.
        return DeleteDataStatements(TDeleteChoice::Year, y);
    }
    case 1: {
        QString name, id;
        if (PickMoneyAccount(name, id, this))
            return {};
        // The id is what gets counted; the account name is what the messages show.
        if (!confirmCounted(TDeleteChoice::Account, id, name))
            return {};
        return DeleteDataStatements(TDeleteChoice::Account, id);
    }
    case 2:
        // Employees and everything are not counted: one yes/no question is all that stands before
        // the backup.
        if (!AskYesNo(QStringLiteral("是否删除全部员工资料")))
            return {};
        return DeleteDataStatements(TDeleteChoice::Employees);
    default:
        if (!AskYesNo(QStringLiteral("是否删除全部数据库资料")))
            return {};
        return DeleteDataStatements(TDeleteChoice::Everything);
    }
}

// A true result is the user's yes; the counted question and the working-year question go through
// here.
bool TDeleteDataForm::Ask(const QString &question)
{
    // The question carries its own question mark.
    return CurrentMessageSink()->question(this, question);
}

bool TDeleteDataForm::confirmCounted(TDeleteChoice choice, const QString &value,
                                     const QString &what)
{
    const DeletionCounts counts = CountDeletion(choice, value);
    // Nothing to delete ends as a warning and a withdrawal, so no backup is made for it.
    if (counts.empty()) {
        ShowWarning(choice == TDeleteChoice::Year
                        ? QStringLiteral("%1年及以前没有要删除的借贷记录和台账").arg(what)
                        : QStringLiteral("资金账号%1没有要删除的借贷记录和台账").arg(what));
        return false;
    }
    return Ask(DeletionQuestion(choice, what, counts));
}

void TDeleteDataForm::okClick()
{
    RequireRight(this, TAction::Delete);
    const int item = RadioItems->checkedId();
    if (item < 0) {
        ShowWarning(QStringLiteral("必须选择一个删除选项"));
        return;
    }
    // Set up before the questions but started only after the backup, which shows its own progress
    // window.
    TOrbThread progress;
    progress.Caption = QStringLiteral("正在删除数据.....");
    progress.Kind = crDelete;
    const QStringList statements = chosenStatements(item);
    if (statements.isEmpty())
        return;
    // Nothing is deleted without an archive to go back to.
    if (BackupBeforeDeletion().isEmpty())
        return;
    progress.Start();
    try {
        // Runs the statements in one transaction, then removes the gone employees' files and packs
        // the tables.
        RunDeleteData(statements);
    } catch (const std::exception &) {
        progress.Stop();
        ShowError(QStringLiteral("数据删除过程发生错误"));
        return;
    }
    progress.Stop();
    ShowWarning(QStringLiteral("数据成功删除"));
}

} // namespace Orb
