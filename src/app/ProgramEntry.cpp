/*
 * Runs start-up as a fixed sequence: show a centred splash, set the application name, build the
 * data module, connect, initialise directories and run-time values, keep the splash up for its
 * minimum time, then count the system users. An early return after the data module is built leaves
 * terminate true, and the result still owns that module.
 */
#include "app/ProgramEntry.h"

#include "app/DataModule.h"
#include "app/ShowForm.h"
#include "app/Startup.h"

#include <QApplication>
#include <QScreen>
#include <memory>

namespace Orb {

StartupResult::StartupResult() = default;
StartupResult::StartupResult(StartupResult &&) noexcept = default;
StartupResult &StartupResult::operator=(StartupResult &&) noexcept = default;
StartupResult::~StartupResult() = default;

StartupResult RunStartup()
{
    StartupResult result;
    auto splash = std::make_unique<TShowForm>();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        splash->move(screen->geometry().center() - splash->rect().center());
    splash->show();
    splash->repaint();
    // Lets the splash paint before the blocking work that follows.
    QCoreApplication::processEvents();

    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(QStringLiteral("Orb出纳记账管理系统"));

    // Without a link the link window comes first; the splash would cover it.
    if (LinkConfig link; !ReadLink(&link))
        splash->hide();
    result.dm = std::make_unique<TDM>();
    // The result goes back with terminate still true.
    if (result.dm->Terminate())
        return result;

    result.dm->Connect();
    InitAfterConnect(result.dm->Link().dataDir);

    if (splash->isVisible())
        splash->WaitForTimer();
    splash.reset();

    result.terminate = false;
    result.systemUsers = CountSystemUsers();
    return result;
}

} // namespace Orb
