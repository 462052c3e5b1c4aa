/*
 * A first-start dialog for the database link, plus helpers for the demo company. OK writes a
 * SQLite link to a directory it creates. The network button opens the server-link form and accepts
 * when that form does. The demo button builds a demo book once by running the command-line
 * generator as a child process. It then points this process's XDG_CONFIG_HOME at the demo's
 * configuration. All paths hang off the generic data location plus /OrbCashier, for example
 * ~/.local/share/OrbCashier on Linux.
 */
#include "app/SetLinkForm.h"

#include "app/SetServerLinkForm.h"
#include "data/Database.h"
#include "ui/DialogRunner.h"
#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "data/PrivateFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace Orb {

namespace {

QString DataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/OrbCashier");
}

// Passed as XDG_CONFIG_HOME, first to the generator and then to this process.
QString DemoConfigDir(const QString &demoDir)
{
    return demoDir + QStringLiteral("/config");
}

// Runs the demo generator with the demo's own configuration, the progress
// window turning meanwhile; the generator's own words on failure.
QString MakeDemoBook(const QString &demoDir, const QString &cliProgram)
{
    QProcess generator;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child gets the full system environment with only this variable replaced, so its
    // configuration goes under the demo directory and not the user's.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), DemoConfigDir(demoDir));
    generator.setProcessEnvironment(env);
    // An empty cancel text gives no cancel button. The range 0..0 makes a busy indicator, and a
    // minimum duration of 0 shows it at once.
    QProgressDialog progress(QStringLiteral("正在建立演示账套，请稍候…"), QString(), 0, 0);
    progress.setWindowTitle(QStringLiteral("演示账套"));
    progress.setMinimumDuration(0);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.show();
    // A local event loop keeps the progress window painting while the generator runs. It quits on
    // either finished or errorOccurred.
    QEventLoop loop;
    QObject::connect(&generator, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&generator, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    generator.start(cliProgram, {QStringLiteral("demo"), QStringLiteral("--data"),
                                 demoDir + QStringLiteral("/Data"), QStringLiteral("--entries"),
                                 QStringLiteral("3000"), QStringLiteral("--years"),
                                 QStringLiteral("3")});
    // The loop is skipped when the process has already stopped with an error recorded, such as
    // FailedToStart, which leaves no signal to wait for.
    if (generator.state() != QProcess::NotRunning || generator.error() == QProcess::UnknownError)
        loop.exec();
    progress.close();
    // A start failure names the program. A crash or a nonzero exit returns the generator's trimmed
    // standard error.
    if (generator.error() == QProcess::FailedToStart)
        return QStringLiteral("找不到演示账套生成程序：") + cliProgram;
    if (generator.exitStatus() != QProcess::NormalExit || generator.exitCode() != 0)
        return QString::fromUtf8(generator.readAllStandardError()).trimmed();
    return QString();
}

} // namespace

QString DefaultDataDir()
{
    return DataHome() + QStringLiteral("/Data");
}

QString DemoDir()
{
    return DataHome() + QStringLiteral("/Demo");
}

QString OpenDemoCompany(const QString &demoDir, const QString &cliProgram)
{
    // Runs first, so a directory that cannot be made stops everything before the generator runs or
    // the environment changes.
    if (!MakePrivateDirectory(demoDir))
        return QStringLiteral("不能建立数据目录：") + demoDir;
    const QString link = DemoConfigDir(demoDir) + QStringLiteral("/ORBSOFTWARE/OrbCashierLink.ini");
    // The demo's link file is the sign of a finished demo; when it is there, the generator is not
    // run again.
    if (!QFileInfo::exists(link)) {
        // A demo cut off before its link was written left no usable book.
        QDir(demoDir + QStringLiteral("/Data")).removeRecursively();
        const QString failure = MakeDemoBook(demoDir, cliProgram);
        if (!failure.isEmpty())
            return QStringLiteral("演示账套建立失败：") + failure;
    }
    // Read afresh by every look-up of the link and the workstation settings.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(DemoConfigDir(demoDir)));
    return QString();
}

TSetLinkForm::TSetLinkForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SetLinkForm"));
    setWindowTitle(QStringLiteral("数据库联结设置窗口"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(
        QStringLiteral("没有找到数据库联结（OrbCashierLink），联结参数文件应在：%1\n"
                       "选择本机的数据目录，新建账套或打开以前的账套；如果有录入的数据，"
                       "请选择以前的数据目录。网络版请按“网络版”设置服务器；"
                       "先看看软件，请按“演示账套”。")
            .arg(AliasFilePath()),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto *dirRow = new QHBoxLayout;
    dirRow->addWidget(new QLabel(QStringLiteral("数据目录"), this));
    // Prefilled with DefaultDataDir, so pressing OK alone makes a new book in the default place.
    OrbEditDataDir = new QLineEdit(DefaultDataDir(), this);
    OrbEditDataDir->setObjectName(QStringLiteral("OrbEditDataDir"));
    dirRow->addWidget(OrbEditDataDir, 1);
    Button_Browse = new QPushButton(QStringLiteral("浏览…"), this);
    Button_Browse->setObjectName(QStringLiteral("Button_Browse"));
    dirRow->addWidget(Button_Browse);
    layout->addLayout(dirRow);

    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    // Made in the order they stand in, which is the order Tab visits them.
    Button_Server = button("Button_Server", QStringLiteral("网络版"));
    Button_Demo = button("Button_Demo", QStringLiteral("演示账套"));
    Button_ok = button("Button_ok", QStringLiteral("确定"));
    Button_Close = button("Button_Close", QStringLiteral("退出"));
    Button_ok->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button_Server);
    buttons->addWidget(Button_Demo);
    buttons->addStretch();
    buttons->addWidget(Button_ok);
    buttons->addWidget(Button_Close);
    layout->addLayout(buttons);
    resize(560, sizeHint().height());

    // OK and demo run inside Guarded; browse and server do not.
    connect(Button_ok, &QPushButton::clicked, this, [this] { Guarded([this] { okClick(); }); });
    connect(Button_Browse, &QPushButton::clicked, this, [this] { browseClick(); });
    connect(Button_Server, &QPushButton::clicked, this, [this] { serverClick(); });
    connect(Button_Demo, &QPushButton::clicked, this, [this] { Guarded([this] { demoClick(); }); });
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
}

void TSetLinkForm::okClick()
{
    const QString text = OrbEditDataDir->text().trimmed();
    if (text.isEmpty()) {
        ShowWarning(QStringLiteral("必须输入数据目录"));
        OrbEditDataDir->setFocus();
        return;
    }
    LinkConfig link;
    link.driver = QStringLiteral("QSQLITE");
    // A relative entry is resolved against the current directory and cleaned, e.g. "books/../Data"
    // with current directory /home/u becomes /home/u/Data.
    link.dataDir = QDir::cleanPath(QDir(text).absolutePath());
    // Each failure below warns and returns, leaving the dialog open for another try.
    if (!MakePrivateDirectory(link.dataDir)) {
        ShowWarning(QStringLiteral("不能建立数据目录：") + link.dataDir);
        return;
    }
    QString error;
    if (!WriteLink(link, &error)) {
        ShowWarning(error);
        return;
    }
    accept();
}

void TSetLinkForm::browseClick()
{
    QFileDialog dialog(this, QStringLiteral("选择数据目录"), OrbEditDataDir->text());
    dialog.setObjectName(QStringLiteral("DataDirDialog"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Cancelling keeps the text; only the first selected entry is used, shown with native
    // separators.
    if (RunModal(&dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        OrbEditDataDir->setText(QDir::toNativeSeparators(dialog.selectedFiles().first()));
}

void TSetLinkForm::serverClick()
{
    TSetServerLinkForm form(this);
    // Makes the server form report that the link applies now rather than after a restart.
    form.TakesEffectNow = true;
    if (RunModal(&form) == QDialog::Accepted)
        accept();
}

void TSetLinkForm::demoClick()
{
    // The generator is expected beside this executable.
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/orbcashier-cli");
    const QString failure = OpenDemoCompany(DemoDir(), cli);
    if (!failure.isEmpty()) {
        ShowWarning(failure);
        return;
    }
    // The success notice, with the demo logon and data directory, goes through ShowWarning before
    // the dialog is accepted.
    ShowWarning(QStringLiteral("演示账套（演示贸易有限公司）：登录用户 admin，密码 demo；数据目录 %1")
                    .arg(DemoDir() + QStringLiteral("/Data")));
    accept();
}

} // namespace Orb
