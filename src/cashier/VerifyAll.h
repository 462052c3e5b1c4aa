#pragma once
// "全部审核": every entry the journal query lists is given the chosen status,
// each in its own transaction (VerifyEntry), under the progress window. The
// refusals are collected instead of shown one by one and summed up at the
// end, so a long list is not a long row of message boxes.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace Orb {

class TOrbQuery;

struct VerifyAllResult {
    int changed = 0;
    int unchanged = 0;
    QStringList refusals;   // "记录编号 <MONEY_ID>：<why>"
    bool stopped = false;   // the user pressed the progress window's stop
};

// The entries, by MONEY_RECORD_ID with the MONEY_ID shown in refusals.
struct EntryKey {
    QString recordId;
    QString moneyId;
};

// Gives every listed entry the status; `progress` (position, total) is told
// of each step and answers whether to go on.
VerifyAllResult VerifyEntries(const QList<EntryKey> &entries, const QString &status,
                              const std::function<bool(int, int)> &progress);
VerifyAllResult VerifyEntries(const QList<EntryKey> &entries, const QString &status);

// The summary shown at the end.
QString VerifyAllSummary(const VerifyAllResult &result, const QString &status);

// The window's step: every row of the query, the progress window, the
// summary, and the query read again at the row it was on.
void VerifyAllEntries(TOrbQuery *query, const QString &status, QWidget *parent);

} // namespace Orb
