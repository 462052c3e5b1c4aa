// capital-date and cheque: dates in capitals, issuing, voiding and printing
// cheques from the register.
#include "cli/CliCommands.h"

#include "cli/CliArguments.h"

#include "cheques/ChequeFigures.h"
#include "cheques/ChequePrint.h"
#include "cheques/ChequeRegister.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/MoneyText.h"
#include "data/RunTime.h"

#include <QDate>
#include <QRegularExpression>

namespace Orb {

// The options of every cheque action; see CliArgumentsRefusal.
const char kChequeOptions[] = "--account= --type= --payee= --amount= --purpose= --date= --person= "
                              "--dept= --yes --reason= --pdf= --calibrate --first= --leaves= "
                              "--bank= --bank-account=";

namespace {

// Only a real calendar date written YYYY-MM-DD.
QDate StrictDate(const QString &text)
{
    // The digit pattern is checked first, so "2024-3-5" is refused. An unreal day such as
    // 2024-02-31 passes the pattern but fails the parse, and both cases give an invalid date.
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!shape.match(text).hasMatch())
        return QDate();
    return QDate::fromString(text, Qt::ISODate);
}

} // namespace

int RunCapitalDateCommand(const QStringList &args)
{
    // Only --zero is declared here, so the first positional word is the date; --zero is then read
    // as a flag and passed to CapitalDate.
    const QString text = CliPositionals(args, "--zero").first();
    const QDate date = StrictDate(text);
    if (!date.isValid()) {
        CliErr(QStringLiteral("日期必须是YYYY-MM-DD形式的真实日期：") + text);
        return 2;
    }
    CliOut(CapitalDate(date, CliHasFlag(args, QStringLiteral("--zero"))));
    return 0;
}

namespace {

// Cheque actions record this fixed user name; unlike the bank commands, they read no --name.
const QString kCliUser = QStringLiteral("orbcashier-cli");

// cash|transfer as the register names the types; empty for anything else.
QString ChequeType(const QString &word)
{
    if (word == QLatin1String("cash"))
        return kCashCheque;
    if (word == QLatin1String("transfer"))
        return kTransferCheque;
    return QString();
}

int BadArgument(const QString &text)
{
    CliErr(text);
    return 2;
}

// The account of a cheque number: the one given, else the only one holding
// that number. Empty (with the reason printed) when there is none or several.
QString ChequeAccount(const QStringList &args, const QString &number, int *code)
{
    // An explicit --account wins without a database lookup.
    if (const QString given = CliOption(args, QStringLiteral("--account")); !given.isEmpty())
        return given;
    // Otherwise every account that registered the number is looked up. *code becomes 1 when none
    // has it, and 2 when two or more do, since that case is fixed by adding --account.
    const QStringList accounts = AccountsOfCheque(Database::Connection(), number);
    if (accounts.size() == 1)
        return accounts.first();
    if (accounts.isEmpty()) {
        CliErr(QStringLiteral("没有登记支票号码%1").arg(number));
        *code = 1;
    } else {
        CliErr(QStringLiteral("支票号码%1在多个资金账号中登记（%2），请用 --account 指明")
                   .arg(number, accounts.join(QStringLiteral("、"))));
        *code = 2;
    }
    return QString();
}

int RegisterBook(const QStringList &args)
{
    ChequeBook book;
    book.accountId = CliOption(args, QStringLiteral("--account"));
    book.type = ChequeType(CliOption(args, QStringLiteral("--type")));
    book.firstNumber = CliOption(args, QStringLiteral("--first"));
    book.bank = CliOption(args, QStringLiteral("--bank"));
    book.accountNumber = CliOption(args, QStringLiteral("--bank-account"));
    // --leaves is optional, but when given it must be an integer, and this is checked before the
    // required options; "20x" ends with exit 2.
    if (const QString leaves = CliOption(args, QStringLiteral("--leaves")); !leaves.isEmpty()) {
        bool ok = false;
        book.leafCount = leaves.toInt(&ok);
        if (!ok)
            return BadArgument(QStringLiteral("支票张数必须是整数：") + leaves);
    }
    if (book.accountId.isEmpty() || book.type.isEmpty() || book.firstNumber.isEmpty())
        return BadArgument(QStringLiteral("登记支票簿需要 --account、--type cash|transfer 和 --first"));
    if (!CliOpenDatabase())
        return 1;
    // RegisterChequeBook fills book.bookId on success and returns a nonempty refusal otherwise;
    // the new book id is the only output.
    if (!RegisterChequeBook(Database::Connection(), &book, kCliUser).isEmpty())
        return 1;
    CliOut(book.bookId);
    return 0;
}

int Issue(const QStringList &args)
{
    ChequeIssue issue;
    issue.accountId = CliOption(args, QStringLiteral("--account"));
    issue.type = ChequeType(CliOption(args, QStringLiteral("--type")));
    issue.payee = CliOption(args, QStringLiteral("--payee"));
    issue.purpose = CliOption(args, QStringLiteral("--purpose"));
    issue.employee = CliOption(args, QStringLiteral("--person"));
    issue.dept = CliOption(args, QStringLiteral("--dept"));
    if (issue.accountId.isEmpty() || issue.type.isEmpty() || issue.payee.isEmpty())
        return BadArgument(
            QStringLiteral("领用支票需要 --account、--type cash|transfer、--payee 和 --amount"));
    // The amount is parsed after the required-option check and must not be negative; a refusal
    // from ParseMoney is a usage error.
    const MoneyInput amount = ParseMoney(CliOption(args, QStringLiteral("--amount")),
                                         QStringLiteral("支票金额"), MoneySign::NotNegative);
    if (!amount.cents)
        return BadArgument(amount.refusal);
    issue.amount = *amount.cents;
    const QString dateText = CliOption(args, QStringLiteral("--date"));
    // Without --date the cheque is issued today; with it, StrictDate applies, and the error
    // message quotes the text given.
    issue.issueDate = dateText.isEmpty() ? Today() : StrictDate(dateText);
    if (!issue.issueDate.isValid())
        return BadArgument(QStringLiteral("日期必须是YYYY-MM-DD形式的真实日期：") + dateText);
    if (!CliOpenDatabase())
        return 1;
    // The questions (skipped leaves, an amount above the balance) are
    // answered yes only when the caller says so.
    const bool yes = CliHasFlag(args, QStringLiteral("--yes"));
    // Answering installs itself as the message sink for this scope and restores the previous sink
    // when destroyed. IssueCheque's warnings and errors therefore go to standard error, and each
    // question is printed with its answer: yes only with --yes, otherwise no, which declines it.
    class Answering final : public MessageSink {
    public:
        explicit Answering(bool yes) : m_yes(yes), m_previous(CurrentMessageSink())
        {
            SetMessageSink(this);
        }
        ~Answering() override { SetMessageSink(m_previous); }
        void warning(QObject *, const QString &text) override { CliErr(text); }
        void error(QObject *, const QString &text) override { CliErr(text); }
        bool question(QObject *, const QString &text) override
        {
            CliErr(text + (m_yes ? QStringLiteral(" 是") : QStringLiteral(" 否（用 --yes 确认）")));
            return m_yes;
        }

    private:
        bool m_yes;
        MessageSink *m_previous;
    } answering(yes);
    const IssueResult r = IssueCheque(Database::Connection(), issue, kCliUser);
    // An empty number means the issue was refused or a question was answered no; the issued number
    // is the only output.
    if (r.number.isEmpty())
        return 1;
    CliOut(r.number);
    return 0;
}

int Void(const QStringList &args, const QString &number)
{
    const QString reason = CliOption(args, QStringLiteral("--reason"));
    // A reason made only of blanks counts as missing, and it is checked before the database opens.
    if (reason.trimmed().isEmpty())
        return BadArgument(QStringLiteral("作废原因必须输入：--reason …"));
    if (!CliOpenDatabase())
        return 1;
    int code = 0;
    const QString account = ChequeAccount(args, number, &code);
    // code was set by ChequeAccount: 1 for an unknown number, 2 for an ambiguous one.
    if (account.isEmpty())
        return code;
    return VoidCheque(Database::Connection(), account, number, reason, kCliUser).isEmpty() ? 0 : 1;
}

int Print(const QStringList &args, const QString &number)
{
    const QString pdf = CliOption(args, QStringLiteral("--pdf"));
    if (pdf.isEmpty())
        return BadArgument(QStringLiteral("打印支票需要 --pdf OUT"));
    if (!CliOpenDatabase())
        return 1;
    int code = 0;
    const QString account = ChequeAccount(args, number, &code);
    if (account.isEmpty())
        return code;
    ChequeLayout layout;
    QString refusal;
    // ReadChequeFace fills layout and reports a problem through refusal, which is checked instead
    // of the returned face.
    const ChequeFace face = ReadChequeFace(Database::Connection(), account, number, &layout,
                                           &refusal);
    if (!refusal.isEmpty()) {
        CliErr(refusal);
        return 1;
    }
    return WriteChequePdf(pdf, layout, face, CliHasFlag(args, QStringLiteral("--calibrate"))) ? 0
                                                                                              : 1;
}

} // namespace

int RunChequeCommand(const QStringList &args)
{
    const QStringList words = CliPositionals(args, kChequeOptions);
    // Each action also fixes how many positional words it takes: book and issue take none beyond
    // the action, void and print exactly one cheque number. Any other shape is refused with all
    // words quoted, e.g. "void" alone.
    const QString action = words.first();
    if (action == QLatin1String("book") && words.size() == 1)
        return RegisterBook(args);
    if (action == QLatin1String("issue") && words.size() == 1)
        return Issue(args);
    if (action == QLatin1String("void") && words.size() == 2)
        return Void(args, words[1]);
    if (action == QLatin1String("print") && words.size() == 2)
        return Print(args, words[1]);
    return BadArgument(QStringLiteral("不认识的支票命令：") + words.join(QLatin1Char(' ')));
}

} // namespace Orb
