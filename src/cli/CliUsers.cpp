// orbcashier-cli users and password: the users with their rights, and a new
// password for a user who cannot log on, set by the administrator.
#include "cli/CliCommands.h"
#include "cli/CliArguments.h"

#include "data/OrbFun.h"
#include "rights/LogonGuard.h"
#include "rights/UserPassword.h"

#include <QSqlQuery>
#include <unistd.h>

namespace Orb {

namespace {

const char *const kRightCaptions[][2] = {{"ADD_RIGHT", "编辑"}, {"BROWSE_RIGHT", "浏览"},
                                         {"PRINT_RIGHT", "打印"}, {"VERIFY_RIGHT", "审核"}};

QString RightsLine(const QSqlQuery &q, int first)
{
    QStringList held;
    for (int i = 0; i < 4; ++i)
        if (FieldText(q.value(first + i)) == QStringLiteral("是"))
            held << QString::fromUtf8(kRightCaptions[i][1]);
    return held.isEmpty() ? QStringLiteral("无") : held.join(QLatin1Char(' '));
}

void PrintRights(const QString &userId)
{
    QString columns;
    for (const auto &r : kRightCaptions)
        columns += QStringLiteral(",R.") + QLatin1String(r[0]);
    auto q = OpenSql(QStringLiteral("SELECT C.COMPOSE_NAME,P.PROGRAM_NAME") + columns
                     + QStringLiteral(" FROM SYS_RIGHT_TABLE R, SYS_COMPOSE_TABLE C, "
                                      "SYS_PROGRAM_TABLE P WHERE R.USE_ID = ")
                     + QuotedStr(userId)
                     + QStringLiteral(" AND C.COMPOSE_ID = R.COMPOSE_ID AND P.COMPOSE_ID = "
                                      "R.COMPOSE_ID AND P.PROGRAM_ID = R.PROGRAM_ID "
                                      "ORDER BY R.COMPOSE_ID,R.PROGRAM_ID"));
    while (q->next())
        CliOut(QStringLiteral("    %1/%2: %3")
                   .arg(FieldText(q->value(0)), FieldText(q->value(1)), RightsLine(*q, 2)));
}

} // namespace

int RunUsersCommand(const QStringList &)
{
    if (!CliOpenDatabase())
        return 1;
    auto users = OpenSql(QStringLiteral(
        "SELECT USE_ID,USE_NAME,SYS_USER,STOP_RIGHT FROM SYS_USER_TABLE ORDER BY USE_ID"));
    while (users->next()) {
        const QString id = FieldText(users->value(0));
        const bool system = FieldText(users->value(2)) == QStringLiteral("是");
        CliOut(QStringLiteral("%1\t%2\t%3\t%4")
                   .arg(id, FieldText(users->value(1)),
                        system ? QStringLiteral("系统用户") : QStringLiteral("普通用户"),
                        FieldText(users->value(3))));
        PrintRights(id);
    }
    return 0;
}

// The new password comes from a prompt without echo (asked twice) or, from a
// script, as one line on standard input; never from the command line, where
// every user of the machine could read it.
int RunPasswordCommand(const QStringList &args)
{
    if (args.size() != 1) {
        CliErr(args.size() > 1
                   ? QStringLiteral("口令不能写在命令行上，请在提示时输入或从标准输入读入")
                   : QStringLiteral("用法: orbcashier-cli password <用户编号>"));
        return 2;
    }
    if (!CliOpenDatabase())
        return 1;
    const QString userId = args.first().trimmed();
    if (GetSqlNumber(QStringLiteral("SELECT COUNT(USE_ID) FROM SYS_USER_TABLE WHERE USE_ID = ")
                     + QuotedStr(userId))
        == 0) {
        CliErr(QStringLiteral("找不到用户编号 ") + userId);
        return 1;
    }
    QString error;
    const QString password =
        CliReadConfirmedSecret(QStringLiteral("新口令: "), QStringLiteral("新口令确认: "), &error)
            .trimmed();
    if (!error.isEmpty()) {
        CliErr(error);
        return 1;
    }
    if (password.isEmpty() || password.size() > 10) {
        CliErr(QStringLiteral("口令必须是1到10个字符"));
        return 1;
    }
    if (!ChangeUserPassword(userId, password)) {
        CliErr(QStringLiteral("口令修改失败"));
        return 1;
    }
    // The administrator's new password lets a user locked out by failed tries in again.
    ClearFailedLogons(userId);
    CliOut(QStringLiteral("用户 %1 的口令已修改").arg(userId));
    return 0;
}

} // namespace Orb
