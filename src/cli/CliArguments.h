#pragma once
// What a command of orbcashier-cli accepts, checked before it runs: an option
// it does not know or an option without its value is a malformed request
// (exit 2), never silently ignored.

#include <QString>
#include <QStringList>

namespace Orb {

// `options` lists the command's options separated by blanks; a name ending in
// '=' takes the next argument as its value ("--data= --verify").
// Empty when args fit, else the reason in Chinese.
QString CliArgumentsRefusal(const QStringList &args, const char *options);

// The arguments that are no option and no option's value, in order.
QStringList CliPositionals(const QStringList &args, const char *options);

// Reads standard input for secrets: exactly one line, or two that must agree
// (a script confirming as a person would). Empty with `error` set otherwise.
QString CliReadConfirmedSecret(const QString &prompt, const QString &again, QString *error);

} // namespace Orb
