// orbcashier-cli: the administrators' and scripts' entry on the same libraries.
#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/CliReport.h"
#include "app/ProgramInfo.h"

#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "data/PrivateFiles.h"
#include "ui/DialogRunner.h"

#include <QApplication>
#include <QMessageBox>
#include <QDir>
#include <QFile>
#include <unistd.h>
#include <cstdio>

namespace {

using Command = int (*)(const QStringList &);

// One command of the program: its name, the function that runs it, its usage line, the options it
// allows and how many plain words it takes.
struct Entry {
    const char *name;
    Command run;
    const char *usage;
    // Space-separated names; in kCommands, those ending in '=' are the ones whose usage shows a
    // value after them, and bare names are flags.
    const char *options;   // see CliArgumentsRefusal
    // RunCommand refuses the request when the count from CliPositionals falls outside minWords to
    // maxWords.
    int minWords;          // arguments that are no option
    int maxWords;
};

// Looked up by exact name in this order, which is also the order PrintUsage lists them in; init
// and ensure-link share one option list and take no plain words.
const Entry kCommands[] = {
    {"init", Orb::RunInitCommand,
     "init --data DIR [--pg \"host=…;port=…;user=…;database=…\"] "
     "[--company NAME --user ID --name NAME]   (the password from a prompt or standard input)",
     "--data= --pg= --company= --user= --name= --password=", 0, 0},
    {"ensure-link", Orb::RunEnsureLinkCommand, "ensure-link --data DIR",
     "--data= --pg= --company= --user= --name= --password=", 0, 0},
    {"sql", Orb::RunSqlCommand, "sql \"<statement>\"",
     "", 1, 1},
    {"capital", Orb::RunCapitalCommand, "capital <amount>",
     "", 1, 1},
    {"capital-date", Orb::RunCapitalDateCommand, "capital-date YYYY-MM-DD [--zero]   (--zero: 零 before months 3–9 too)",
     "--zero", 1, 1},
    {"cheque", Orb::RunChequeCommand,
     "cheque book --account ID --type cash|transfer --first NUMBER [--leaves 25] [--bank …] "
     "[--bank-account …] | issue --account ID --type cash|transfer --payee … --amount … "
     "[--purpose …] [--date YYYY-MM-DD] [--person …] [--dept …] [--yes] | "
     "void NUMBER --reason … [--account ID] | print NUMBER --pdf OUT [--calibrate] [--account ID]",
     Orb::kChequeOptions, 1, 2},
    {"round", Orb::RunRoundCommand, "round <decimals> <rule> <value>",
     "", 3, 3},
    {"post", Orb::RunPostCommand, "post <MONEY_RECORD_ID> verify|unverify [--name NAME]",
     "--name=", 2, 2},
    {"check-ledgers", Orb::RunCheckLedgersCommand, "check-ledgers",
     "", 0, 0},
    {"entry", Orb::RunEntryCommand,
     "entry add --type ID --account ID --date YYYY-MM-DD (--in AMOUNT | --out AMOUNT) "
     "[--id MONEY_ID] [--dept …] [--person …] [--text …] [--name NAME] [--verify]",
     "--type= --account= --date= --in= --out= --id= --dept= --person= --text= --name= --verify", 1, 1},
    {"day", Orb::RunDayCommand,
     "day report --date YYYY-MM-DD [--to YYYY-MM-DD] [--all-entries] [--transfers-apart] "
     "[--pdf OUT | --xlsx OUT | --csv] | "
     "day close --date YYYY-MM-DD [--account ID] [--name NAME] | "
     "day reopen --date YYYY-MM-DD --account ID --reason TEXT [--name NAME] | "
     "day count --account ID --date YYYY-MM-DD --notes \"100=12,50=3,…\" --counter NAME "
     "[--supervisor NAME] [--parent TYPE] [--note TEXT] [--pdf OUT] [--name NAME]",
     Orb::kDayOptions, 1, 1},
    {"bank", Orb::RunBankCommand,
     "bank import --account ID FILE [--profile NAME] [--name NAME] | "
     "bank match --account ID [--days N] [--name NAME] | "
     "bank statement --account ID --date YYYY-MM-DD [--pdf OUT | --csv] | "
     "bank close --account ID --date YYYY-MM-DD --balance AMOUNT [--name NAME] | "
     "bank reopen --account ID --date YYYY-MM-DD --reason TEXT [--name NAME] | "
     "bank opening --account ID --side book|bank --direction in|out --date YYYY-MM-DD "
     "--amount AMOUNT [--text TEXT] [--name NAME] | "
     "bank clear --account ID [--date YYYY-MM-DD] [--name NAME]",
     Orb::kBankOptions, 1, 2},
    {"report", Orb::RunReportCommand,
     "report --template FILE --master \"<SELECT …>\" [--detail \"<SELECT …>\"] "
     "[--var 单位名称=…] [--add-space] [--title TITLE] --pdf OUT",
     "--template= --master= --detail= --var= --add-space --title= --pdf=", 0, 0},
    {"template-dump", Orb::RunTemplateDumpCommand, "template-dump FILE",
     "", 1, 1},
    {"archive", Orb::RunArchiveCommand,
     "archive create ARCHIVE DIR | extract ARCHIVE DIR [--mode MODE] | list ARCHIVE",
     "--volume-size= --level= --threads= --mode=", 2, 3},
    {"backup", Orb::RunBackupCommand, "backup [--to DIR]",
     "--to=", 0, 0},
    {"restore", Orb::RunRestoreCommand, "restore ARCHIVE",
     "", 1, 1},
    {"check", Orb::RunCheckCommand, "check",
     "", 0, 0},
    {"demo", Orb::RunDemoCommand,
     "demo --data DIR [--entries N] [--years Y] [--accounts A] [--pg \"host=…;…\"]",
     "--data= --entries= --years= --top-types= --accounts= --pg=", 0, 0},
    {"users", Orb::RunUsersCommand, "users",
     "", 0, 0},
    {"password", Orb::RunPasswordCommand, "password <USE_ID>   (the new password from a prompt or standard input)",
     "", 1, 2},
    {"export", Orb::RunExportCommand,
     "export --sql \"<SELECT …>\" (--xls OUT | --xlsx OUT) [--id] [--name TITLE]",
     "--sql= --xls= --xlsx= --id --name=", 0, 0},
};

// Messages of the libraries go to stderr; questions are answered no.
class StderrSink final : public Orb::MessageSink {
public:
    void warning(QObject *, const QString &text) override { print(text); }
    void error(QObject *, const QString &text) override { print(text); }
    // Always false, so any confirmation a library asks for is declined.
    bool question(QObject *, const QString &text) override
    {
        print(text);
        return false;
    }

private:
    static void print(const QString &text)
    {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    }
};

// A window the libraries open is shown to nobody here: it is answered with
// its cancel and its question printed, instead of the command waiting for ever.
int RefuseDialog(QDialog *dialog)
{
    // A message box is reported by its text, and any other dialog by its window title.
    const auto *box = qobject_cast<QMessageBox *>(dialog);
    const QString asked = box ? box->text() : dialog->windowTitle();
    std::fprintf(stderr, "%s\n",
                 (QStringLiteral("命令行不能回答，已取消：") + asked).toUtf8().constData());
    // Rejected is what a cancel button gives, so the caller takes its cancelled path.
    return QDialog::Rejected;
}

// Called with stdout for an explicit help request and with stderr for a usage error.
void PrintUsage(FILE *to)
{
    std::fprintf(to, "用法: orbcashier-cli <command> …\n");
    for (const Entry &e : kCommands)
        std::fprintf(to, "  %s\n", e.usage);
    std::fprintf(to, "  --help | -h          显示本说明并退出\n"
                     "  --version | -V       显示版本并退出\n"
                     "详见 man orbcashier-cli。\n");
}

int Usage()
{
    PrintUsage(stderr);
    return 2;
}

// Either spelling counts anywhere among the command's words, even where it would be an option's
// value.
bool AsksForHelp(const QStringList &args)
{
    return args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"));
}

// A malformed request is refused before the command touches anything; a
// command that refuses its arguments itself returns 2 and gets its usage line.
int RunCommand(const Entry &e, const QStringList &args)
{
    // Help is answered on stdout with exit 0 before the arguments are checked, so even a malformed
    // request gets its usage line.
    if (AsksForHelp(args)) {
        std::fprintf(stdout, "用法: orbcashier-cli %s\n", e.usage);
        return 0;
    }
    // Option refusals come first; the word count is checked only when the options pass.
    QString refusal = Orb::CliArgumentsRefusal(args, e.options);
    const int words = int(Orb::CliPositionals(args, e.options).size());
    if (refusal.isEmpty() && (words < e.minWords || words > e.maxWords))
        refusal = QStringLiteral("参数的个数不对");
    // A command that aborts after its message has been refused by the books.
    int code = 1;
    if (refusal.isEmpty()) {
        // Guarded runs the command; code stays 1 if the command does not finish normally.
        Orb::Guarded([&] { code = e.run(args); });
    } else {
        std::fprintf(stderr, "%s\n", refusal.toUtf8().constData());
        code = 2;
    }
    // Exit code 2, whether it comes from the refusal above or from the command itself, is followed
    // by the command's usage line on stderr.
    if (code == 2)
        std::fprintf(stderr, "用法: orbcashier-cli %s\n", e.usage);
    return code;
}

} // namespace

int main(int argc, char **argv)
{
    // Answered before any library, display or database is touched.
    if (Orb::FirstArgumentIs(argc, argv, {"--help", "-h"})) {
        PrintUsage(stdout);
        return 0;
    }
    // As with help, only the first word is tested; help after a command name is answered by
    // RunCommand instead.
    if (Orb::FirstArgumentIs(argc, argv, {"--version", "-V"})) {
        Orb::PrintVersion("orbcashier-cli");
        return 0;
    }
    // Set before the runtime directory below is made.
    Orb::UseOwnerOnlyFileMode();
    // When no platform is chosen, Qt is told to use its offscreen one, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A per-user fallback directory is made when the variable is unset; its permissions are set to
    // owner-only even when it already existed.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray dir = "/tmp/orbcashier-runtime-" + QByteArray::number(getuid());
        QDir().mkpath(QString::fromLocal8Bit(dir));
        QFile::setPermissions(QString::fromLocal8Bit(dir), QFileDevice::ReadOwner
                                                             | QFileDevice::WriteOwner
                                                             | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", dir);
    }
    // Constructed only after the environment is settled, because Qt reads these variables when the
    // application starts.
    QApplication app(argc, argv);
    StderrSink sink;
    // Installed before any command runs, so library messages and dialogs end on stderr instead of
    // in a window.
    Orb::SetMessageSink(&sink);
    Orb::SetDialogHandler(RefuseDialog);

    // mid(1) drops the program's own name; the next word is the command.
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return Usage();
    const QString command = args.takeFirst();
    for (const Entry &e : kCommands)
        if (command == QLatin1String(e.name))
            return RunCommand(e, args);
    // An unknown command is named on stderr and followed by the general usage, with exit 2.
    std::fprintf(stderr, "%s\n", (QStringLiteral("不认识的命令：") + command).toUtf8().constData());
    return Usage();
}
