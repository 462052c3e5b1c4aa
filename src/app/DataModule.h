#pragma once
// The data module: checks the database link at creation and connects the one
// connection OrbCashierDataBase.

#include "data/Database.h"

namespace Orb {

// The help shown when the link is missing: where the alias file belongs and
// how to create it on this system (the link window or the command-line tool).
QString MissingLinkText();

class TDM {
public:
    // Reads the link; when it is missing offers the link window, and when the
    // user leaves it without a link shows the installation help text and
    // sets the terminate flag.
    TDM();
    ~TDM();
    bool Terminate() const { return m_terminate; }
    const LinkConfig &Link() const { return m_link; }
    // Connects the database; throws on failure.
    void Connect();

private:
    LinkConfig m_link;
    bool m_terminate = false;
};

} // namespace Orb
