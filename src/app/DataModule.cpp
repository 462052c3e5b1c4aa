/*
 * Reads the stored database link when the data module is created. On a first start with no link,
 * it runs the link window and reads again; if there is still no link, it shows MissingLinkText and
 * sets the terminate flag for the caller. Connect opens the database with that link and then
 * installs the reconciliation guard, and the destructor closes the database.
 */
#include "app/DataModule.h"

#include "app/SetLinkForm.h"
#include "ui/DialogRunner.h"
#include "data/Messages.h"
#include "reconcile/Reconciliation.h"

namespace Orb {

QString MissingLinkText()
{
    return QStringLiteral("1.没有找到软件设置的数据库连接参数（数据库联结OrbCashierLink），"
                          "联结参数文件应在：")
           + AliasFilePath()
           + QStringLiteral("。\n\r"
                            "2.新建账套：在终端运行 orbcashier-cli init --data 数据目录；"
                            "只建立联结和空的数据目录：orbcashier-cli ensure-link --data 数据目录；"
                            "网络版：运行 orbcashier --server-settings 打开服务器数据库联结参数设置窗口。"
                            "如果有录入的数据，不要删除以前的数据目录，建立联结时指向以前的数据目录，"
                            "或者用最新的数据备份恢复数据");
}

TDM::TDM()
{
    if (ReadLink(&m_link))
        return;
    // A first start: the user sets the link up here, or learns how to later.
    TSetLinkForm form;
    if (RunModal(&form) == QDialog::Accepted && ReadLink(&m_link))
        return;
    ShowWarning(MissingLinkText());
    m_terminate = true;
}

TDM::~TDM()
{
    Database::Close();
}

void TDM::Connect()
{
    Database::Open(m_link);
    // Reached only when Open returns without throwing, so the guard is never installed on a failed
    // connection.
    InstallReconciliationGuard();
}

} // namespace Orb
