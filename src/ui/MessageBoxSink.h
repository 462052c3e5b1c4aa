#pragma once
// The message boxes of the desktop program: warnings, errors and yes/no
// questions as modal QMessageBoxes over their owner (or the active window).

#include "data/Messages.h"

namespace Orb {

class MessageBoxSink final : public MessageSink {
public:
    void warning(QObject *owner, const QString &text) override;
    void error(QObject *owner, const QString &text) override;
    bool question(QObject *owner, const QString &text) override;
};

// Makes the message boxes the current sink for the rest of the program.
void UseMessageBoxes();

} // namespace Orb
