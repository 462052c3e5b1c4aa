// The foundation's commands: init, ensure-link, sql, capital, round.
#include "cli/CliCommands.h"

#include "cli/CliArguments.h"

#include "app/Enrolment.h"
#include "app/Startup.h"
#include "data/CapitalAmount.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/ErrorTranslation.h"
#include "data/Money.h"
#include "data/OrbFun.h"
#include "data/PrivateFiles.h"
#include "reconcile/Reconciliation.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace Orb {

// Text goes out as UTF-8 with one newline appended; CliErr does the same on stderr.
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

// Matches a password key at the start of the link text or after a semicolon, ignoring case and
// leading spaces: "host=h; Password = x" matches, "mypassword=x" does not.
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
    // With no terminal on stdin no prompt is made, so the environment value, even an empty one, is
    // the answer and a script is not left waiting.
    if (!fromEnvironment.isEmpty() || !isatty(STDIN_FILENO))
        return fromEnvironment;
    return CliReadSecret(QStringLiteral("数据库用户口令: "));
}

} // namespace

// The prompt goes to stderr, and only when stdin is a terminal; echo is turned off only when stdin
// has terminal settings to change.
SecretLine CliReadSecretLine(const QString &prompt, QString *line)
{
    if (isatty(STDIN_FILENO) && !prompt.isEmpty())
        std::fputs(prompt.toUtf8().constData(), stderr);
    termios saved{};
    const bool terminal = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios silent = saved;
        silent.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH also discards input typed before the prompt appeared.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    QByteArray bytes;
    bool bad = false;
    int c = EOF;
    while ((c = std::fgetc(stdin)) != EOF && c != '\n') {
        // A NUL byte or a line longer than 1000 bytes marks the line Bad, but the rest of it is
        // still read up to its newline so the next read starts on the next line. Exactly 1000
        // bytes is accepted.
        bad = bad || c == 0 || bytes.size() >= 1000;
        if (!bad)
            bytes += char(c);
    }
    if (terminal) {
        // The saved settings are restored, and the newline the user typed, unseen while echo was
        // off, is written to stderr.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputc('\n', stderr);
    }
    // Drops the carriage return of a CRLF line.
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    *line = QString::fromLocal8Bit(bytes);
    if (bad)
        return SecretLine::Bad;
    // End is returned only for end of input with nothing read; a last line without a newline still
    // counts as Read.
    return c == EOF && bytes.isEmpty() ? SecretLine::End : SecretLine::Read;
}

QString CliReadSecret(const QString &prompt)
{
    QString line;
    // End and Bad both give an empty string, so callers cannot tell them from an empty line.
    return CliReadSecretLine(prompt, &line) == SecretLine::Read ? line : QString();
}

QString CliOption(const QStringList &args, const QString &name)
{
    const int i = args.indexOf(name);
    // Only the first occurrence counts, and the value is the next word whatever it is: with "--id
    // --dept x", --id gives "--dept". A name that is absent or last gives an empty string.
    return (i >= 0 && i + 1 < args.size()) ? args.at(i + 1) : QString();
}

bool CliHasFlag(const QStringList &args, const QString &name)
{
    // A word counts wherever it stands, including where it is another option's value.
    return args.contains(name);
}

bool CliOpenDatabase()
{
    LinkConfig link;
    // Callers return 1 when this is false; the message names the link file and how to create it.
    if (!ReadLink(&link)) {
        Err(QStringLiteral("没有找到数据库连接参数文件 ") + AliasFilePath()
            + QStringLiteral("，请先运行 orbcashier-cli init --data DIR"));
        return false;
    }
    Database::Open(link);
    InitAfterConnect(link.dataDir);
    InstallReconciliationGuard();
    return true;
}

int RunInitCommand(const QStringList &args)
{
    // Refused with exit 2 before anything is read or written; InitBook is then given no password,
    // so it asks for one itself.
    if (CliHasFlag(args, QStringLiteral("--password"))) {
        // The process list would show it to every user of the machine.
        Err(QStringLiteral("口令不能写在命令行上，请在提示时输入或从标准输入读入"));
        return 2;
    }
    return InitBook(args, std::nullopt);
}

// A given password is used for enrolment as it is; with none, the login password is read and
// confirmed at a prompt.
int InitBook(const QStringList &args, const std::optional<QString> &password)
{
    const QString data = CliOption(args, QStringLiteral("--data"));
    if (data.isEmpty()) {
        Err(QStringLiteral("必须给出数据目录 --data DIR"));
        return 2;
    }
    const QString pg = CliOption(args, QStringLiteral("--pg"));
    if (HasPasswordKey(pg)) {
        Err(QStringLiteral("口令不能写在命令行上，请用环境变量 PGPASSWORD 或在提示时输入"));
        return 2;
    }
    EnrolmentInput in;
    in.companyName = CliOption(args, QStringLiteral("--company"));
    in.userId = CliOption(args, QStringLiteral("--user"));
    in.userName = CliOption(args, QStringLiteral("--name"));
    // Each non-empty option counts as one: --company and --user alone give 2 and are refused,
    // because enrolment needs all three or none.
    const int given = !in.companyName.isEmpty() + !in.userId.isEmpty() + !in.userName.isEmpty();
    if (given != 0 && given != 3) {
        Err(QStringLiteral("注册需要同时给出 --company --user --name"));
        return 2;
    }
    // Without --pg the book is SQLite; with it the server password comes from PGPASSWORD or a
    // prompt, never from the link text, which HasPasswordKey has already checked.
    LinkConfig link = pg.isEmpty() ? LinkConfig{} : ParsePostgresLink(pg);
    if (pg.isEmpty())
        link.driver = QStringLiteral("QSQLITE");
    else
        link.password = ServerPassword();
    if (given == 3) {
        // Asked before anything is written, so a refused password leaves no link behind.
        QString error;
        in.password = password ? *password
                               : CliReadConfirmedSecret(QStringLiteral("登录口令: "),
                                                        QStringLiteral("登录口令确认: "), &error);
        if (!error.isEmpty()) {
            Err(error);
            return 1;
        }
    }
    // Stored as an absolute path so the link file does not depend on the working directory.
    link.dataDir = QDir(data).absolutePath();
    if (!MakePrivateDirectory(link.dataDir)) {
        Err(QStringLiteral("不能建立数据目录：") + link.dataDir);
        return 1;
    }
    QString error;
    // The link is written only after the directory exists; from here on, a failed enrolment
    // returns 1 and leaves the link and the new book in place.
    if (!WriteLink(link, &error)) {
        Err(error);
        return 1;
    }
    Database::Open(link);
    InitAfterConnect(link.dataDir);
    NumberNewBook();
    // With no enrolment options the book is created and numbered, but nobody is enrolled.
    if (given == 0)
        return 0;
    const QString failure = Enrol(in);
    if (!failure.isEmpty()) {
        Err(failure);
        return 1;
    }
    return 0;
}

int RunEnsureLinkCommand(const QStringList &args)
{
    LinkConfig existing;
    // An existing link is left untouched and gives exit 0; only without one does the full init run
    // on the same arguments.
    if (ReadLink(&existing))
        return 0;
    return RunInitCommand(args);
}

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
        // Any statement is executed; one that is not a SELECT prints nothing and succeeds.
        if (!q.isSelect())
            return 0;
        const int n = q.record().count();
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < n; ++i)
                cells << FieldText(q.value(i));
            // Each row is one line of tab-separated cells in column order.
            Out(cells.join(QLatin1Char('\t')));
        }
        return 0;
    } catch (const std::exception &e) {
        TranslateException(nullptr, e);
        return 1;
    }
}

namespace {

// A plain decimal amount within what the system keeps; empty when the text
// is one, else why not.
QString AmountRefusal(const QString &text)
{
    const std::optional<Cents> cents = ParseCents(text);
    if (!cents)
        return QStringLiteral("金额不是数字：") + text;
    // The range is symmetric, so -kMaxAmountCents is still accepted.
    if (*cents > kMaxAmountCents || *cents < -kMaxAmountCents)
        return QStringLiteral("金额超出范围：") + text;
    return QString();
}

// The round command accepts exactly these rule names, compared as whole strings.
const QStringList kRoundingRules{QStringLiteral("四舍五入"), QStringLiteral("五舍六入"),
                                 QStringLiteral("三舍四入"), QStringLiteral("二舍三入"),
                                 QStringLiteral("一舍二入")};

} // namespace

int RunCapitalCommand(const QStringList &args)
{
    // kCommands gives capital exactly one word, which RunCommand checks before this runs. A
    // refusal exits 2, so the usage line follows it.
    const QString refusal = AmountRefusal(args.first());
    if (!refusal.isEmpty()) {
        Err(refusal);
        return 2;
    }
    // The text as typed is passed to CapitalAmount, not the cents parsed for the check.
    Out(CapitalAmount(args.first()));
    return 0;
}

int RunRoundCommand(const QStringList &args)
{
    bool ok = false;
    const int decimals = args[0].toInt(&ok);
    // "x", "-1" and "10" are all refused here.
    if (!ok || decimals < 0 || decimals > 9) {
        Err(QStringLiteral("小数位数必须是0到9：") + args[0]);
        return 2;
    }
    if (!kRoundingRules.contains(args[1])) {
        Err(QStringLiteral("舍入规则必须是") + kRoundingRules.join(QLatin1Char('/')) + QStringLiteral("：")
            + args[1]);
        return 2;
    }
    const QString refusal = AmountRefusal(args[2]);
    if (!refusal.isEmpty()) {
        Err(refusal);
        return 2;
    }
    // The value has been checked by AmountRefusal, but TextToNumber converts it again for
    // rounding.
    Out(RoundToText(decimals, args[1], TextToNumber(args[2])));
    return 0;
}

} // namespace Orb
