#pragma once
// The program's start-up sequence up to the decision between logon and
// enrolment.

#include <memory>

namespace Orb {

class TDM;

struct StartupResult {
    bool terminate = true;
    int systemUsers = 0;
    // The data module; the caller keeps it for the run and releases it
    // before the application object goes.
    std::unique_ptr<TDM> dm;
    StartupResult();
    StartupResult(StartupResult &&) noexcept;
    StartupResult &operator=(StartupResult &&) noexcept;
    ~StartupResult();
};

// Splash, title, data module with the link check, connection, directories,
// cleanup and run-time values, the splash's three seconds, the user count.
StartupResult RunStartup();

} // namespace Orb
