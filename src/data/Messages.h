#pragma once
// Message boxes of the system. Every box goes through one replaceable sink:
// the desktop program installs the message-box sink of the window layer
// (ui/MessageBoxSink.h), tests record the texts and script answers, and
// without any the texts go to standard error and questions are answered no.

#include <QString>
#include <exception>

class QObject;

namespace Orb {

inline const QString kWarningCaption = QStringLiteral("提示信息");
inline const QString kErrorCaption = QStringLiteral("错误信息");

// The owner is the window a box belongs to; nullptr means the window that is
// active when the box is shown. It is a QObject so that this layer, which
// knows no widget, can keep track of it while messages are held.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void warning(QObject *owner, const QString &text) = 0;
    virtual void error(QObject *owner, const QString &text) = 0;
    // A yes/no question; the text already carries the trailing " ?".
    virtual bool question(QObject *owner, const QString &text) = 0;
};

// nullptr restores the default sink (standard error, questions answered no).
void SetMessageSink(MessageSink *sink);
MessageSink *CurrentMessageSink();

bool AskYesNo(const QString &text);
void ShowWarning(const QString &text);
void ShowError(const QString &text);
void ShowWarningOn(QObject *window, const QString &text);
void ShowErrorOn(QObject *window, const QString &text);

// Holds back the warnings and errors shown while it lives and shows them when
// the outermost one ends; questions are asked at once. Declared before a
// transaction, it keeps a message box from holding the transaction's locks
// open while the user reads it.
class HeldMessages {
public:
    HeldMessages();
    ~HeldMessages();
    HeldMessages(const HeldMessages &) = delete;
    HeldMessages &operator=(const HeldMessages &) = delete;
};

// A refused operation: its message has been shown; the handler that started
// the operation swallows this silently.
struct EAbort : std::exception {
    const char *what() const noexcept override { return "Operation aborted"; }
};
[[noreturn]] void Abort();

} // namespace Orb
