/*
 * Verifies a list of journal entries one at a time and keeps each entry's warnings instead of
 * showing them. A CollectingSink is the current message sink for the whole run, so VerifyEntry's
 * warnings and errors go into it. After each entry, take() empties the sink into that entry's
 * refusal line. VerifyAllEntries collects the keys from the query, drives the progress window
 * through the progress callback, then reopens the query and shows the summary.
 */
#include "cashier/VerifyAll.h"

#include "cashier/JournalSteps.h"
#include "cashier/VerifyEntry.h"
#include "components/OrbQueryUnit.h"
#include "data/Messages.h"
#include "ui/OrbThread.h"

#include <QCoreApplication>

namespace Orb {

namespace {

// Keeps the warnings of one entry's verify for the summary; questions still
// go to the user.
class CollectingSink : public MessageSink {
public:
    // next may be null, and then every question is answered no.
    explicit CollectingSink(MessageSink *next) : m_next(next) {}
    void warning(QObject *, const QString &text) override { m_texts << text; }
    void error(QObject *, const QString &text) override { m_texts << text; }
    bool question(QObject *owner, const QString &text) override
    {
        return m_next ? m_next->question(owner, text) : false;
    }
    QString take()
    {
        // The texts are joined with a full-width semicolon. Clearing the list lets the next entry
        // start empty.
        const QString all = m_texts.join(QStringLiteral("；"));
        m_texts.clear();
        return all;
    }

private:
    MessageSink *m_next;
    QStringList m_texts;
};

struct SinkSwap {
    MessageSink *previous;
    // The previous sink comes back when the scope ends, even when an exception leaves
    // VerifyEntries.
    explicit SinkSwap(MessageSink *sink) : previous(CurrentMessageSink()) { SetMessageSink(sink); }
    ~SinkSwap() { SetMessageSink(previous); }
};

} // namespace

VerifyAllResult VerifyEntries(const QList<EntryKey> &entries, const QString &status,
                              const std::function<bool(int, int)> &progress)
{
    VerifyAllResult result;
    CollectingSink sink(CurrentMessageSink());
    SinkSwap swap(&sink);
    for (int i = 0; i < entries.size(); ++i) {
        // The callback is asked before each entry, so stopping at position i leaves entry i and
        // every later entry untouched.
        if (progress && !progress(i, int(entries.size()))) {
            result.stopped = true;
            break;
        }
        VerifyResult r = VerifyResult::Refused;
        try {
            r = VerifyEntry(entries[i].recordId, status);
        } catch (const EAbort &) {
            // An abort counts as a refusal, and the loop goes on with the next entry.
            r = VerifyResult::Refused;
        }
        // The sink is taken after every entry, including changed ones, so their warnings never end
        // up in a later refusal.
        const QString why = sink.take();
        if (r == VerifyResult::Changed)
            ++result.changed;
        else if (r == VerifyResult::Unchanged)
            ++result.unchanged;
        else
            result.refusals << QStringLiteral("记录编号 ") + entries[i].moneyId
                                   + QStringLiteral("：") + why;
    }
    return result;
}

VerifyAllResult VerifyEntries(const QList<EntryKey> &entries, const QString &status)
{
    return VerifyEntries(entries, status, {});
}

QString VerifyAllSummary(const VerifyAllResult &r, const QString &status)
{
    QString text = QStringLiteral("%1条记录改为%2，%3条记录原来就是%2")
                       .arg(r.changed)
                       .arg(status)
                       .arg(r.unchanged);
    if (r.stopped)
        text += QStringLiteral("，其余记录因中止没有处理");
    if (r.refusals.isEmpty())
        return text;
    return text + QStringLiteral("，%1条记录被拒绝：\n").arg(r.refusals.size())
           + r.refusals.join(QLatin1Char('\n'));
}

void VerifyAllEntries(TOrbQuery *query, const QString &status, QWidget *parent)
{
    Q_UNUSED(parent);
    QList<EntryKey> entries;
    const int count = query->RecordCount();
    const int row = query->RecNo();
    // The keys are collected first and the cursor is put back on its row. The verifying then works
    // on the list, not on the query.
    for (int i = 0; i < count; ++i) {
        if (!query->MoveTo(i))
            break;
        entries.append({query->text(QStringLiteral("MONEY_RECORD_ID")),
                        query->text(QStringLiteral("MONEY_ID"))});
    }
    if (row >= 0)
        query->MoveTo(row);
    TOrbThread thread;
    thread.Caption = QStringLiteral("正在审核数据.....");
    thread.ShowBar1 = true;
    thread.Start();
    VerifyAllResult result;
    {
        struct Stop {
            TOrbThread *t;
            // The progress window is stopped even if the block is left by an exception.
            ~Stop() { t->Stop(); }
        } stop{&thread};
        result = VerifyEntries(entries, status, [&thread](int position, int total) {
            thread.SetMax1(total);
            thread.SetPosition1(position);
            QCoreApplication::processEvents();
            thread.ProgressBar1();
            return !thread.StopRequested();
        });
    }
    // The query is read again after the run so the grid shows the new statuses.
    ReopenAtSameRow(query);
    ShowWarning(VerifyAllSummary(result, status));
}

} // namespace Orb
