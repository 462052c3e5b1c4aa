/*
 * Decides whether a user action is allowed, using the rights registered for the nearest window up
 * an object's parent chain, and shows the refusal text when it is not. Windows register a pointer
 * to their rights, and the registry entry is dropped when the window is destroyed.
 */
#include "rights/ActionRights.h"

#include "data/Messages.h"

#include <QHash>
#include <QObject>
#include <QWidget>

namespace Orb {

bool ActionAllowed(const TRights &rights, TAction action)
{
    switch (action) {
    case TAction::Add:
    case TAction::Edit:
    case TAction::Delete:
        return rights.add;
    case TAction::Verify:
        return rights.verify;
    case TAction::Print:
    case TAction::Export:
        return rights.print;
    }
    // Reached only for a value outside the enumeration.
    return false;
}

QString NoActionRightText(TAction action)
{
    switch (action) {
    case TAction::Add:
        return QStringLiteral("没有增加记录的权限");
    case TAction::Edit:
        return QStringLiteral("没有修改记录的权限");
    case TAction::Delete:
        return QStringLiteral("没有删除记录的权限");
    case TAction::Verify:
        return QStringLiteral("没有审核记录的权限");
    case TAction::Print:
        return QStringLiteral("没有打印的权限");
    case TAction::Export:
        return QStringLiteral("没有导出数据的权限");
    }
    return {};
}

namespace {

QHash<const QObject *, const TRights *> &WindowRights()
{
    // Keyed by object address; the entries point into the windows' own members.
    static QHash<const QObject *, const TRights *> rights;
    return rights;
}

} // namespace

void SetWindowRights(QWidget *window, const TRights *rights)
{
    auto &all = WindowRights();
    // The destroyed connection is made once per window; later calls only replace the rights
    // pointer.
    if (!all.contains(window))
        QObject::connect(window, &QObject::destroyed, [window] { WindowRights().remove(window); });
    all.insert(window, rights);
}

const TRights *GoverningRights(const QObject *origin)
{
    const auto &all = WindowRights();
    // The first window up the chain that was told of its rights decides.
    for (const QObject *o = origin; o; o = o->parent())
        if (auto it = all.constFind(o); it != all.constEnd())
            return it.value();
    return nullptr;
}

bool MayBrowse(const QString &groupName, const QString &programName, const QString &userId)
{
    const int group = ComposeIdOf(groupName);
    // A missing group gives 0 and skips the program lookup, so the result is false without a
    // rights query.
    const int program = group ? ProgramIdOf(programName, group) : 0;
    return program && GetRight(userId, group, rkBrowse, program) == QStringLiteral("是");
}

bool MayDo(const QObject *origin, TAction action)
{
    const TRights *rights = GoverningRights(origin);
    // A window with no registered rights anywhere up the chain is not restricted.
    if (!rights || ActionAllowed(*rights, action))
        return true;
    ShowWarning(NoActionRightText(action));
    return false;
}

void RequireRight(const QObject *origin, TAction action)
{
    if (!MayDo(origin, action))
        Abort();
}

} // namespace Orb
