#pragma once
// Command groups of orbcashier-cli. Each takes the arguments after its
// command word and returns the exit code.

#include <QStringList>
#include <optional>

namespace Orb {

class TOrbBackupFile;

int RunInitCommand(const QStringList &args);
// init with the logon password given by the caller (the demo book's), not read.
int InitBook(const QStringList &args, const std::optional<QString> &password);
int RunEnsureLinkCommand(const QStringList &args);
int RunSqlCommand(const QStringList &args);
int RunCapitalCommand(const QStringList &args);
int RunCapitalDateCommand(const QStringList &args);
int RunChequeCommand(const QStringList &args);
extern const char kChequeOptions[];
int RunRoundCommand(const QStringList &args);
int RunPostCommand(const QStringList &args);
int RunCheckLedgersCommand(const QStringList &args);
int RunArchiveCommand(const QStringList &args);
int RunBackupCommand(const QStringList &args);
int RunRestoreCommand(const QStringList &args);
int RunCheckCommand(const QStringList &args);
int RunExportCommand(const QStringList &args);
int RunDemoCommand(const QStringList &args);
int RunUsersCommand(const QStringList &args);
int RunPasswordCommand(const QStringList &args);
int RunEntryCommand(const QStringList &args);
int RunDayCommand(const QStringList &args);
// day close and day reopen (day dispatches them).
int RunDayCloseCommand(const QStringList &args);
// day count: a cash count typed as denomination=quantity pairs.
int RunCashCountCommand(const QStringList &args);
extern const char kDayOptions[];
// bank import (statements of a fund account).
int RunBankCommand(const QStringList &args);
extern const char kBankOptions[];

// The volumes of a split archive are read from beside its first file, without
// a question: a missing one ends the command with its name.
void CliVolumesBeside(TOrbBackupFile &archive, const QString &archiveName);
// Opens the database of the link file; prints the reason and returns false
// when there is none.
bool CliOpenDatabase();
// The value after --name in args, or empty text.
QString CliOption(const QStringList &args, const QString &name);
bool CliHasFlag(const QStringList &args, const QString &name);
// A line on standard output / standard error, in UTF-8.
void CliOut(const QString &text);
void CliErr(const QString &text);
// A line from standard input; typed without echo at the prompt on a terminal.
QString CliReadSecret(const QString &prompt);
// As CliReadSecret, telling a line (Read) from the end of the input (End) and
// from what is no line of text: a NUL byte or more than 1,000 bytes (Bad).
enum class SecretLine { Read, End, Bad };
SecretLine CliReadSecretLine(const QString &prompt, QString *line);

} // namespace Orb
