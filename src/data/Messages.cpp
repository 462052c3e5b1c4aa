#include "data/Messages.h"

#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <cstdio>
#include <utility>

namespace Orb {

namespace {

QWidget *ActiveOwner()
{
    return QApplication::activeWindow();
}

class DefaultSink final : public MessageSink {
public:
    void warning(QWidget *owner, const QString &text) override
    {
        show(QMessageBox::Warning, owner, kWarningCaption, text, QMessageBox::Ok);
    }
    void error(QWidget *owner, const QString &text) override
    {
        show(QMessageBox::Critical, owner, kErrorCaption, text, QMessageBox::Ok);
    }
    bool question(QWidget *owner, const QString &text) override
    {
        return show(QMessageBox::Question, owner, kWarningCaption, text,
                    QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes;
    }

private:
    static int show(QMessageBox::Icon icon, QWidget *owner, const QString &caption,
                    const QString &text, QMessageBox::StandardButtons buttons)
    {
        // Without a GUI, or offscreen where nobody could answer a modal box.
        if (!qobject_cast<QApplication *>(QCoreApplication::instance())
            || QGuiApplication::platformName() == QLatin1String("offscreen")) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
            return QMessageBox::No;
        }
        // A trail of what the user was told, for support and the end-to-end test.
        if (qEnvironmentVariableIsSet("ORB_LOG_MESSAGES"))
            std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
        QMessageBox box(icon, caption, text, buttons, owner);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        return box.exec();
    }
};

DefaultSink g_defaultSink;
MessageSink *g_sink = nullptr;

class HoldingSink final : public MessageSink {
public:
    struct Held {
        bool error;
        QPointer<QWidget> owner;
        QString text;
    };

    void warning(QWidget *owner, const QString &text) override
    {
        held.append({false, owner, text});
    }
    void error(QWidget *owner, const QString &text) override
    {
        held.append({true, owner, text});
    }
    bool question(QWidget *owner, const QString &text) override
    {
        return previous->question(owner, text);
    }

    MessageSink *previous = nullptr;
    int depth = 0;
    QList<Held> held;
};

HoldingSink g_holding;

} // namespace

void SetMessageSink(MessageSink *sink)
{
    g_sink = sink;
}

MessageSink *CurrentMessageSink()
{
    return g_sink ? g_sink : &g_defaultSink;
}

bool AskYesNo(const QString &text)
{
    return CurrentMessageSink()->question(ActiveOwner(), text + QStringLiteral(" ?"));
}

void ShowWarning(const QString &text)
{
    CurrentMessageSink()->warning(ActiveOwner(), text);
}

void ShowError(const QString &text)
{
    CurrentMessageSink()->error(ActiveOwner(), text);
}

void ShowWarningOn(QWidget *window, const QString &text)
{
    CurrentMessageSink()->warning(window, text);
}

void ShowErrorOn(QWidget *window, const QString &text)
{
    CurrentMessageSink()->error(window, text);
}

HeldMessages::HeldMessages()
{
    if (g_holding.depth++ > 0)
        return;
    g_holding.previous = CurrentMessageSink();
    g_sink = &g_holding;
}

HeldMessages::~HeldMessages()
{
    if (--g_holding.depth > 0)
        return;
    if (g_sink == &g_holding)
        g_sink = g_holding.previous;
    MessageSink *sink = g_holding.previous;
    for (const HoldingSink::Held &m : std::exchange(g_holding.held, {})) {
        try {
            if (m.error)
                sink->error(m.owner, m.text);
            else
                sink->warning(m.owner, m.text);
        } catch (...) {
            // A destructor lets nothing out; the sink's own failure is not the caller's.
        }
    }
}

void Abort()
{
    throw EAbort();
}

} // namespace Orb
