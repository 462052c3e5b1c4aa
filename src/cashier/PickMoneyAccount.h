#pragma once
// The fund-account list picker the find dialogs of the cashier windows use.

#include <QString>

class QWidget;

namespace Orb {

// Shows the accounts in 数据选择窗口. On OK `name` and `id` are the chosen
// account's and the result is false; true when nothing was chosen (no
// account at all, or the window was closed).
bool PickMoneyAccount(QString &name, QString &id, QWidget *parent = nullptr);

} // namespace Orb
