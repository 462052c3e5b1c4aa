/*
 * Records each message box instead of showing it. The constructor installs the sink and the
 * destructor restores the one it replaced, so nested recorders must be destroyed in reverse order
 * of creation.
 */
#include "data/TestSupport.h"

namespace Orb {

RecordingMessageSink::RecordingMessageSink()
    : m_previous(CurrentMessageSink())
{
    SetMessageSink(this);
}

RecordingMessageSink::~RecordingMessageSink()
{
    SetMessageSink(m_previous);
}

void RecordingMessageSink::warning(QObject *, const QString &text)
{
    entries.append({Warning, text});
}

void RecordingMessageSink::error(QObject *, const QString &text)
{
    entries.append({Error, text});
}

bool RecordingMessageSink::question(QObject *, const QString &text)
{
    entries.append({Question, text});
    // Each question consumes one scripted answer, and the default answers once the script runs
    // out.
    return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
}

QStringList RecordingMessageSink::texts() const
{
    QStringList out;
    for (const auto &e : entries)
        out << e.text;
    return out;
}

QString RecordingMessageSink::last() const
{
    return entries.isEmpty() ? QString() : entries.last().text;
}

} // namespace Orb
