// The foundation's commands: init, ensure-link, sql, capital, round.
#include "app/CliCommands.h"

#include "app/Enrolment.h"
#include "app/Startup.h"
#include "data/CapitalAmount.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/ErrorTranslation.h"
#include "data/OrbFun.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace Orb {

// UTF-8 text and a newline to stdout; CliErr does the same for stderr.
void CliOut(const QString &text)
{
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

void CliErr(const QString &text)
{
    std::fputs(text.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
}

namespace {

void Out(const QString &text) { CliOut(text); }
void Err(const QString &text) { CliErr(text); }

// Matches a password key at the start or after a semicolon, in any case and with spaces around it:
// "host=a; Password =b" matches.
bool HasPasswordKey(const QString &linkText)
{
    static const QRegularExpression key(QStringLiteral("(^|;)\\s*password\\s*="),
                                        QRegularExpression::CaseInsensitiveOption);
    return linkText.contains(key);
}

// The server password of init --pg: from PGPASSWORD, or typed at a prompt
// without echo. Empty when neither gives one: libpq then looks in its own
// password file.
QString ServerPassword()
{
    const QString fromEnvironment = qEnvironmentVariable("PGPASSWORD");
    // With input that is not a terminal there is no prompt, and the environment value is returned
    // even if it is empty.
    if (!fromEnvironment.isEmpty() || !isatty(STDIN_FILENO))
        return fromEnvironment;
    return CliReadSecret(QStringLiteral("数据库用户口令: "));
}

} // namespace

// The prompt goes to stderr and only on a terminal. Echo is turned off for the read and the saved
// mode restored afterwards. The newline is printed because the typed Enter was not echoed.
QString CliReadSecret(const QString &prompt)
{
    if (isatty(STDIN_FILENO))
        std::fputs(prompt.toUtf8().constData(), stderr);
    termios saved{};
    const bool terminal = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios silent = saved;
        silent.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    // fgets reads at most 511 bytes. A longer line is cut there, and the rest stays in stdin.
    char line[512] = {};
    const bool read = std::fgets(line, sizeof line, stdin) != nullptr;
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputc('\n', stderr);
    }
    QString password = read ? QString::fromLocal8Bit(line) : QString();
    // Strips a trailing LF or CRLF but keeps other whitespace, which may belong to the password.
    while (password.endsWith(QLatin1Char('\n')) || password.endsWith(QLatin1Char('\r')))
        password.chop(1);
    return password;
}

// Takes the argument after the first occurrence of name, whatever it is. A name given last, with
// no value after it, yields empty text.
QString CliOption(const QStringList &args, const QString &name)
{
    const int i = args.indexOf(name);
    return (i >= 0 && i + 1 < args.size()) ? args.at(i + 1) : QString();
}

bool CliHasFlag(const QStringList &args, const QString &name)
{
    return args.contains(name);
}

// Returns false with a hint when no link file exists. Otherwise it opens the connection and runs
// the after-connect setup.
bool CliOpenDatabase()
{
    LinkConfig link;
    if (!ReadLink(&link)) {
        Err(QStringLiteral("没有找到数据库连接参数文件 ") + AliasFilePath()
            + QStringLiteral("，请先运行 orbcashier-cli init --data DIR"));
        return false;
    }
    Database::Open(link);
    InitAfterConnect(link.dataDir);
    return true;
}

// Argument errors return 2 and failures return 1. The link file is written before the connection
// is opened.
int RunInitCommand(const QStringList &args)
{
    const QString data = CliOption(args, QStringLiteral("--data"));
    if (data.isEmpty()) {
        Err(QStringLiteral("必须给出数据目录 --data DIR"));
        return 2;
    }
    const QString pg = CliOption(args, QStringLiteral("--pg"));
    if (HasPasswordKey(pg)) {
        // The process list would show it to every user of the machine.
        Err(QStringLiteral("口令不能写在命令行上，请用环境变量 PGPASSWORD 或在提示时输入"));
        return 2;
    }
    // Without --pg the book uses SQLite in the data directory. With it, the password comes from
    // ServerPassword, never from the command line.
    LinkConfig link = pg.isEmpty() ? LinkConfig{} : ParsePostgresLink(pg);
    if (pg.isEmpty())
        link.driver = QStringLiteral("QSQLITE");
    else
        link.password = ServerPassword();
    link.dataDir = QDir(data).absolutePath();
    QDir().mkpath(link.dataDir);
    QString error;
    if (!WriteLink(link, &error)) {
        Err(error);
        return 1;
    }
    Database::Open(link);
    InitAfterConnect(link.dataDir);
    NumberNewBook();

    EnrolmentInput in;
    in.companyName = CliOption(args, QStringLiteral("--company"));
    in.userId = CliOption(args, QStringLiteral("--user"));
    in.userName = CliOption(args, QStringLiteral("--name"));
    in.password = CliOption(args, QStringLiteral("--password"));
    // Counts the enrolment options given. Either all four or none are accepted, and none ends
    // after creating the empty book.
    const int given = !in.companyName.isEmpty() + !in.userId.isEmpty() + !in.userName.isEmpty()
                      + !in.password.isEmpty();
    if (given == 0)
        return 0;
    if (given != 4) {
        Err(QStringLiteral("注册需要同时给出 --company --user --name --password"));
        return 2;
    }
    const QString failure = Enrol(in);
    if (!failure.isEmpty()) {
        Err(failure);
        return 1;
    }
    return 0;
}

// Does nothing when a link file already exists; otherwise it runs a full init with the same
// arguments.
int RunEnsureLinkCommand(const QStringList &args)
{
    LinkConfig existing;
    if (ReadLink(&existing))
        return 0;
    return RunInitCommand(args);
}

// The whole statement must be one argument. Selected rows print one per line with tab-separated
// cells, and other statements print nothing.
int RunSqlCommand(const QStringList &args)
{
    if (args.size() != 1) {
        Err(QStringLiteral("用法: orbcashier-cli sql \"<statement>\""));
        return 2;
    }
    if (!CliOpenDatabase())
        return 1;
    try {
        QSqlQuery q = Database::Exec(args.first());
        if (!q.isSelect())
            return 0;
        const int n = q.record().count();
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < n; ++i)
                cells << FieldText(q.value(i));
            Out(cells.join(QLatin1Char('\t')));
        }
        return 0;
    } catch (const std::exception &e) {
        // The error is reported through TranslateException, and the command exits with 1.
        TranslateException(nullptr, e);
        return 1;
    }
}

int RunCapitalCommand(const QStringList &args)
{
    if (args.size() != 1) {
        Err(QStringLiteral("用法: orbcashier-cli capital <amount>"));
        return 2;
    }
    Out(CapitalAmount(args.first()));
    return 0;
}

int RunRoundCommand(const QStringList &args)
{
    if (args.size() != 3) {
        Err(QStringLiteral("用法: orbcashier-cli round <decimals> <rule> <value>"));
        return 2;
    }
    // Bad decimal text turns into 0 through toInt.
    Out(RoundToText(args[0].toInt(), args[1], TextToNumber(args[2])));
    return 0;
}

} // namespace Orb
