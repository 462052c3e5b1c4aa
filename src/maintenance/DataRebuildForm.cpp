/*
 * Dialog for repairing the book's database: the constructor lays out a panel of explanatory labels
 * and a hidden progress bar, and the repair button first copies the whole data directory to a
 * folder the user picks, then runs the repair only if that copy succeeded. During the repair the
 * connection is closed, progress is drawn from a callback, the connection is reopened with the
 * same link, and every line the repair reports, plus any overall error, is listed in an error
 * window.
 */
#include "maintenance/DataRebuildForm.h"

#include "data/Database.h"
#include "ui/DialogRunner.h"
#include "ui/ErrorMsgForm.h"
#include "data/OrbFun.h"
#include "forms/DirOpenForm.h"
#include "forms/FormButtons.h"
#include "maintenance/BackupProcedures.h"
#include "maintenance/DatabaseRepair.h"
#include "data/RunTime.h"
#include "data/Settings.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace Orb {

namespace {

QLabel *WrappedLabel(const char *name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    return label;
}

// Where the backups go, so the user knows where a copy already lies.
QString BackupLocationLine()
{
    // An empty registry value means no backup location has been chosen yet, so the line says one
    // will be asked for instead of showing a path.
    const QString location = ReadRegistryText(kBackupValueName);
    if (location.isEmpty())
        return QStringLiteral("\n还没有选择数据备份保存位置，修复前会请您选择。");
    return QStringLiteral("\n数据备份保存位置：") + QDir::toNativeSeparators(location);
}

} // namespace

TDataRebuildForm::TDataRebuildForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DataRebuildForm"));
    setWindowTitle(QStringLiteral("数据修复管理窗口"));
    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    const QString dataDir = QDir::toNativeSeparators(DataBaseDir);
    Label1 = WrappedLabel("Label1", QStringLiteral(
        "如果数据库文件损坏，可在此按修复按钮修复数据，如果数据库能正常备份，就说明数据库文件是好的，"
        "就不要使用数据修复功能，以免修复过程发生错误后，影响系统使用！修复前请先将数据目录")
        + dataDir + QStringLiteral(
        "复制到其他地方备份下,如果修复失败用备份的数据目录做手工修复!!!"), panel);
    Label2 = WrappedLabel("Label2", QStringLiteral("修复进度:"), panel);
    PBProgressBar = new QProgressBar(panel);
    PBProgressBar->setObjectName(QStringLiteral("PBProgressBar"));
    Label3 = WrappedLabel("Label3", QStringLiteral("到数据目录") + dataDir
        + QStringLiteral(",把它复制到其他地方作个备份,然后用系统管理菜单下的数据修复!")
        + BackupLocationLine(), panel);
    // Progress widgets stay hidden until RepairAll swaps them in for the long explanation in
    // Label1.
    Label2->hide();
    PBProgressBar->hide();
    auto *inside = new QVBoxLayout(panel);
    inside->addWidget(Label1);
    inside->addWidget(Label2);
    inside->addWidget(PBProgressBar);
    inside->addWidget(Label3);
    QWidget *buttons = ButtonRow(this);
    Button_ok = PopButton(buttons, "Button_ok", QStringLiteral("修复"));
    Button_Close = PopButton(buttons, "Button_Close", QStringLiteral("关闭"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(buttons);
    resize(460, 260);
    ConnectStep(Button_ok, this, &TDataRebuildForm::okClick);
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
}

void TDataRebuildForm::okClick()
{
    // The repair never starts unless the data directory was first copied aside; a cancelled picker
    // or a failed copy ends here.
    if (BackupBeforeRepair())
        RepairAll();
}

bool TDataRebuildForm::BackupBeforeRepair()
{
    ShowWarning(QStringLiteral("修复前需要备份一下数据库文件,请选择保存备份文件的位置"));
    TOpenDirDialog picker;
    if (!picker.Execute(this))
        return false;
    // The target folder name carries the time down to the minute, so a second copy in a later
    // minute gets its own folder.
    const QString target = picker.DirName() + QStringLiteral("Orb出纳记账管理系统数据修复前")
                           + Now().toString(QStringLiteral("yyyy-MM-dd hh.mm"))
                           + QStringLiteral("备份文件");
    if (!IsDirectory(DataBaseDir) || !CopyDirectory(DataBaseDir, target)) {
        ShowWarning(QStringLiteral("数据库文件备份失败"));
        return false;
    }
    ShowWarning(QStringLiteral("数据库文件成功备份到：") + target);
    return true;
}

void TDataRebuildForm::RepairAll()
{
    Label1->hide();
    Label2->show();
    PBProgressBar->show();
    // The link is read before Close so the same configuration can be reopened afterwards.
    const LinkConfig link = Database::Link();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The repair replaces the file under the connection.
    Database::Close();
    QString error;
    QStringList lines = RepairDatabase(link.dataDir, [this](int done, int total) {
        PBProgressBar->setMaximum(total);
        PBProgressBar->setValue(done);
        // The repair runs on this thread, so events are pumped from the callback to keep the
        // dialog repainting.
        QCoreApplication::processEvents();
    }, &error);
    // Reopened whether or not the repair succeeded.
    Guarded([&] { Database::Open(link); });
    QApplication::restoreOverrideCursor();
    if (!error.isEmpty())
        lines << error;
    // No lines and no error also happens when no table was damaged, since RepairDatabase then
    // returns at once; the completion message is shown in that case too.
    if (lines.isEmpty()) {
        ShowWarning(QStringLiteral("数据库文件修复完成"));
        return;
    }
    TErrorMsgForm messages(this);
    // Each reported line is followed by a row of 51 dashes as a separator.
    for (const QString &line : std::as_const(lines))
        messages.Memo1->appendPlainText(line + QStringLiteral("\n")
                                        + QString(51, QLatin1Char('-')));
    RunModal(&messages);
}

} // namespace Orb
