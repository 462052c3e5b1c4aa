#pragma once
// The caption of an editor names the record it shows, so a user with the
// list and the editor open sees which is which: "员工资料编辑窗口 — 王出纳".

#include <QString>

namespace Orb {

inline QString RecordCaption(const QString &window, const QString &record)
{
    const QString shown = record.simplified();
    return shown.isEmpty() ? window : window + QStringLiteral(" — ") + shown;
}

} // namespace Orb
