// orbcashier-cli: the administrators' and scripts' entry on the same libraries.
#include "app/CliCommands.h"
#include "app/CliReport.h"

#include "data/ErrorTranslation.h"
#include "data/Messages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <unistd.h>
#include <cstdio>

namespace {

using Command = int (*)(const QStringList &);

// One row of the command table: the word typed after the program name, the function that gets the
// remaining arguments and returns the exit code, and the usage line printed by Usage.
struct Entry {
    const char *name;
    Command run;
    const char *usage;
};

// main searches this table front to back for an exact name match, so only the first of two rows
// with the same name could ever run. The row order is also the order of the usage listing.
const Entry kCommands[] = {
    {"init", Orb::RunInitCommand,
     "init --data DIR [--pg \"host=…;port=…;user=…;database=…\"] "
     "[--company NAME --user ID --name NAME --password PW]"},
    {"ensure-link", Orb::RunEnsureLinkCommand, "ensure-link --data DIR"},
    {"sql", Orb::RunSqlCommand, "sql \"<statement>\""},
    {"capital", Orb::RunCapitalCommand, "capital <amount>"},
    {"round", Orb::RunRoundCommand, "round <decimals> <rule> <value>"},
    {"post", Orb::RunPostCommand, "post <MONEY_RECORD_ID> verify|unverify [--name NAME]"},
    {"check-ledgers", Orb::RunCheckLedgersCommand, "check-ledgers"},
    {"entry", Orb::RunEntryCommand,
     "entry add --type ID --account ID --date YYYY-MM-DD (--in AMOUNT | --out AMOUNT) "
     "[--id MONEY_ID] [--dept …] [--person …] [--text …] [--name NAME] [--verify]"},
    {"report", Orb::RunReportCommand,
     "report --template FILE --master \"<SELECT …>\" [--detail \"<SELECT …>\"] "
     "[--var 单位名称=…] [--add-space] [--title TITLE] --pdf OUT"},
    {"template-dump", Orb::RunTemplateDumpCommand, "template-dump FILE"},
    {"archive", Orb::RunArchiveCommand,
     "archive create ARCHIVE DIR | extract ARCHIVE DIR [--mode MODE] | list ARCHIVE"},
    {"backup", Orb::RunBackupCommand, "backup [--to DIR]"},
    {"restore", Orb::RunRestoreCommand, "restore ARCHIVE"},
    {"check", Orb::RunCheckCommand, "check"},
    {"demo", Orb::RunDemoCommand,
     "demo --data DIR [--entries N] [--years Y] [--pg \"host=…;…\"]"},
    {"users", Orb::RunUsersCommand, "users"},
    {"password", Orb::RunPasswordCommand, "password <USE_ID>   (the new password from a prompt or standard input)"},
    {"export", Orb::RunExportCommand,
     "export --sql \"<SELECT …>\" (--xls OUT | --xlsx OUT) [--id]"},
};

// Messages of the libraries go to stderr; questions are answered no.
class StderrSink final : public Orb::MessageSink {
public:
    void warning(QWidget *, const QString &text) override { print(text); }
    void error(QWidget *, const QString &text) override { print(text); }
    // The text is printed and the answer is always false, so a library call that asks for
    // confirmation goes on as if the user said no.
    bool question(QWidget *, const QString &text) override
    {
        print(text);
        return false;
    }

private:
    // Each message is converted to UTF-8 and gets its own newline, so the Chinese library texts
    // reach stderr as UTF-8 lines.
    static void print(const QString &text)
    {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    }
};

// Prints one line per command and returns 2. main returns that 2 as the exit code for an empty
// command line or an unknown command.
int Usage()
{
    std::fprintf(stderr, "usage: orbcashier-cli <command> …\n");
    for (const Entry &e : kCommands)
        std::fprintf(stderr, "  %s\n", e.usage);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is set only when the caller has not chosen one. This lets
    // QApplication start without a display, while an explicit QT_QPA_PLATFORM still wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // When unset, a per-user directory named by the numeric uid is made and exported, e.g. uid
    // 1000 gives /tmp/orbcashier-runtime-1000. Its permissions are limited to owner read, write
    // and execute before export.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray dir = "/tmp/orbcashier-runtime-" + QByteArray::number(getuid());
        QDir().mkpath(QString::fromLocal8Bit(dir));
        QFile::setPermissions(QString::fromLocal8Bit(dir), QFileDevice::ReadOwner
                                                             | QFileDevice::WriteOwner
                                                             | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", dir);
    }
    // Constructed only after both environment edits above, so Qt sees them when it starts.
    QApplication app(argc, argv);
    // The sink lives on main's stack and stays in place until main returns, which covers every
    // command run.
    StderrSink sink;
    Orb::SetMessageSink(&sink);

    // mid(1) drops the program path and takeFirst removes the command word. For example,
    // "orbcashier-cli round 2 r 1.5" finds "round" and hands it {"2", "r", "1.5"}.
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return Usage();
    const QString command = args.takeFirst();
    for (const Entry &e : kCommands) {
        if (command != QLatin1String(e.name))
            continue;
        // Starts at 1 so that a command that never assigns its result still exits with failure.
        int code = 1;
        Orb::Guarded([&] { code = e.run(args); });
        return code;
    }
    // An unrecognised command word falls through to the usage listing and exit code 2.
    return Usage();
}
