// The program entry of Orb出纳记账管理系统.
#include "app/LogonSequence.h"
#include "app/MainForm.h"
#include "app/DataModule.h"
#include "app/HelpKey.h"
#include "app/InstalledFiles.h"
#include "app/ProgramEntry.h"
#include "app/ProgramInfo.h"
#include "app/Translations.h"
#include "app/SetServerLinkForm.h"
#include "app/WindowCatalog.h"

#include "data/ErrorTranslation.h"
#include "data/PrivateFiles.h"
#include "ui/DialogRunner.h"
#include "ui/MessageBoxSink.h"

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <memory>

namespace {

// Printed to stdout for -h or --help, before any display is opened.
const char kUsage[] =
    "用法: orbcashier [选项]\n"
    "Orb出纳记账管理系统：出纳日记账、资金台账、员工资料与数据备份。\n"
    "\n"
    "  --server-settings   打开服务器数据库联结参数设置窗口\n"
    "  -h, --help          显示本说明并退出\n"
    "  -V, --version       显示版本并退出\n"
    "\n"
    "数据库联结（OrbCashierLink）保存在 $XDG_CONFIG_HOME/ORBSOFTWARE/OrbCashierLink.ini；\n"
    "用 orbcashier-cli init --data DIR 或 orbcashier-cli ensure-link --data DIR 建立。\n"
    "详见 man orbcashier 与 man orbcashier-cli。\n";

} // namespace

int main(int argc, char **argv)
{
    // Answered before the display is opened: these work without a desktop.
    if (Orb::FirstArgumentIs(argc, argv, {"--help", "-h"})) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (Orb::FirstArgumentIs(argc, argv, {"--version", "-V"})) {
        Orb::PrintVersion("orbcashier");
        return 0;
    }
    // Called before any file can be written.
    Orb::UseOwnerOnlyFileMode();
    // An existing FONTCONFIG_FILE is left alone. The shared file is used only when it is found,
    // and this is done before the application object is made.
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE")) {
        const QString conf = Orb::SharedFile(QStringLiteral("orb-fonts.conf"),
                                             QStringLiteral("fontconfig/orb-fonts.conf"));
        if (!conf.isEmpty())
            qputenv("FONTCONFIG_FILE", conf.toLocal8Bit());
    }
    Orb::UseChineseDates();
    QApplication app(argc, argv);
    Orb::UseMessageBoxes();
    // The server-settings dialog runs on its own, without registering windows or logging on. It
    // exits with 0 when accepted and 1 otherwise.
    if (app.arguments().contains(QStringLiteral("--server-settings"))) {
        Orb::InstallTranslations(app);
        Orb::TSetServerLinkForm form;
        return Orb::RunModal(&form) == QDialog::Accepted ? 0 : 1;
    }
    // Windows are registered before startup, so the menu can find them once the main form is
    // built.
    Orb::RegisterAllWindows();
    app.installEventFilter(new Orb::HelpKeyFilter(Orb::HelpDir(), &app));

    Orb::InstallTranslations(app);
    // Declared after the application object, so the data module and its
    // connection are released before it.
    Orb::StartupResult start;
    // A startup that fails or asks to terminate ends the program with status 0.
    if (!Orb::Guarded([&] { start = Orb::RunStartup(); }) || start.terminate)
        return 0;

    std::unique_ptr<Orb::TMainForm> main;
    Orb::Guarded([&] { main = std::make_unique<Orb::TMainForm>(); });
    // A main form that could not be built, or did not finish initialising, ends the program
    // quietly.
    if (!main || !main->Initialized())
        return 0;
    bool ok = false;
    // The main window is shown only after a successful logon or enrolment.
    Orb::Guarded([&] { ok = Orb::RunLogonOrEnrolment(start.systemUsers, main.get()); });
    if (!ok)
        return 0;
    main->showMaximized();
    return app.exec();
}
