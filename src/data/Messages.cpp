/*
 * Routes warnings, errors and yes/no questions through one global sink pointer. When none is set,
 * a sink that writes to stderr and answers no takes over. HeldMessages swaps in a holding sink
 * that queues warnings and errors, while questions still go straight to the sink it replaced.
 * Nested holders share that sink through a depth count, and the outermost one restores the
 * replaced sink and replays the queue in order.
 */
#include "data/Messages.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <cstdio>
#include <utility>

namespace Orb {

namespace {

// Where no window can show a box (the command-line tool, a test, a program
// that installed no sink): the text goes to stderr and nobody says yes.
class DefaultSink final : public MessageSink {
public:
    void warning(QObject *, const QString &text) override { print(kWarningCaption, text); }
    void error(QObject *, const QString &text) override { print(kErrorCaption, text); }
    bool question(QObject *, const QString &text) override
    {
        print(kWarningCaption, text);
        return false;
    }

private:
    static void print(const QString &caption, const QString &text)
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
    }
};

DefaultSink g_defaultSink;
// nullptr stands for the default sink; CurrentMessageSink resolves it.
MessageSink *g_sink = nullptr;

class HoldingSink final : public MessageSink {
public:
    struct Held {
        bool error;
        // The QPointer turns null if the owner is destroyed while the message waits, so the replay
        // passes nullptr instead of a dangling pointer.
        QPointer<QObject> owner;
        QString text;
    };

    void warning(QObject *owner, const QString &text) override
    {
        held.append({false, owner, text});
    }
    void error(QObject *owner, const QString &text) override
    {
        held.append({true, owner, text});
    }
    bool question(QObject *owner, const QString &text) override
    {
        // Questions need an answer at once, so they are not held but passed to the sink that was
        // current when holding began.
        return previous->question(owner, text);
    }

    MessageSink *previous = nullptr;
    // The count of live HeldMessages: only the first installs this sink, and only the last
    // restores the replaced sink and replays the queue.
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
    return CurrentMessageSink()->question(nullptr, text + QStringLiteral(" ?"));
}

void ShowWarning(const QString &text)
{
    CurrentMessageSink()->warning(nullptr, text);
}

void ShowError(const QString &text)
{
    CurrentMessageSink()->error(nullptr, text);
}

void ShowWarningOn(QObject *window, const QString &text)
{
    CurrentMessageSink()->warning(window, text);
}

void ShowErrorOn(QObject *window, const QString &text)
{
    CurrentMessageSink()->error(window, text);
}

HeldMessages::HeldMessages()
{
    // Inner holders only count. The replaced sink is captured once, and it may be the default
    // sink.
    if (g_holding.depth++ > 0)
        return;
    g_holding.previous = CurrentMessageSink();
    g_sink = &g_holding;
}

HeldMessages::~HeldMessages()
{
    if (--g_holding.depth > 0)
        return;
    // If another sink was installed meanwhile, it stays current; the held messages still go to the
    // sink captured at the start.
    if (g_sink == &g_holding)
        g_sink = g_holding.previous;
    MessageSink *sink = g_holding.previous;
    // The queue is emptied before the replay, so a hold started while replaying begins with an
    // empty queue.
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
