#pragma once
// The one rights check of the actions that change or hand out data: adding,
// editing, deleting and saving a record, verifying it, printing and exporting.
// Every path to such an action (menu, tool button, key, double-click, an
// editor's button) ends in the shared step that asks here, so they all meet
// the same refusal. The rights are those of the business window that owns the
// object acting: a query asks for its window's, an editor working on its
// opener's query for the opener's.

#include "rights/RightsModel.h"

#include <QString>

class QObject;
class QWidget;

namespace Orb {

enum class TAction { Add, Edit, Delete, Verify, Print, Export };

// The right that governs the action. The user window grants adding, editing
// and deleting together (its " 编辑" box stores the add right), so the add
// right governs all three; exporting hands data out as printing does.
bool ActionAllowed(const TRights &rights, TAction action);

// "没有增加记录的权限", "没有修改记录的权限", "没有删除记录的权限",
// "没有审核记录的权限", "没有打印的权限", "没有导出数据的权限".
QString NoActionRightText(TAction action);

// Tells which rights govern the actions of a window: its own once read by
// program name, its opener's for a pop-up given them, null for a window that
// looks up none (pickers and lists without program names). The rights must
// live as long as the window (they are its member).
void SetWindowRights(QWidget *window, const TRights *rights);

// The rights of the window owning `origin` (the nearest window up its parents
// that was told of its rights); null when none apply.
const TRights *GoverningRights(const QObject *origin);

// The browse right without a warning for a missing group or program (which
// gives no right): for enabling commands before anything was asked for.
bool MayBrowse(const QString &groupName, const QString &programName, const QString &userId);

// True when the action is allowed; otherwise shows the refusal and is false.
bool MayDo(const QObject *origin, TAction action);
// As MayDo, aborting silently after the refusal.
void RequireRight(const QObject *origin, TAction action);

} // namespace Orb
