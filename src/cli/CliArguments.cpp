/*
 * Checks and splits a subcommand's arguments against an option spec of space-separated words,
 * where a trailing = marks an option that takes a value. CliArgumentsRefusal rejects unknown
 * --options and valued options without a value; CliPositionals then drops options and their
 * values, leaving the positionals in order. CliReadConfirmedSecret reads a password with
 * confirmation from a terminal or from piped input.
 */
#include "cli/CliArguments.h"

#include "cli/CliCommands.h"

#include <unistd.h>

namespace Orb {

namespace {

struct Syntax {
    QStringList flags;
    QStringList valued;
};

Syntax ParseSyntax(const char *options)
{
    Syntax s;
    const QStringList words = QString::fromUtf8(options).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &w : words) {
        if (w.endsWith(QLatin1Char('=')))
            s.valued << w.chopped(1);
        else
            s.flags << w;
    }
    return s;
}

bool LooksLikeOption(const QString &arg)
{
    return arg.startsWith(QLatin1String("--"));
}

} // namespace

QString CliArgumentsRefusal(const QStringList &args, const char *options)
{
    const Syntax s = ParseSyntax(options);
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (!LooksLikeOption(arg))
            continue;
        if (s.flags.contains(arg))
            continue;
        if (!s.valued.contains(arg))
            return QStringLiteral("不认识的选项：") + arg;
        // A following word that starts with -- counts as a missing value, so no option value can
        // begin with --.
        if (i + 1 >= args.size() || LooksLikeOption(args.at(i + 1)))
            return QStringLiteral("选项%1后面缺少值").arg(arg);
        ++i;
    }
    return QString();
}

QStringList CliPositionals(const QStringList &args, const char *options)
{
    const Syntax s = ParseSyntax(options);
    QStringList out;
    for (int i = 0; i < args.size(); ++i) {
        // A valued option skips the next word as its value without checking that it exists, which
        // CliArgumentsRefusal checks beforehand.
        if (s.valued.contains(args.at(i)))
            ++i;
        else if (!s.flags.contains(args.at(i)))
            out << args.at(i);
    }
    return out;
}

QString CliReadConfirmedSecret(const QString &prompt, const QString &again, QString *error)
{
    QString first;
    if (CliReadSecretLine(prompt, &first) != SecretLine::Read) {
        *error = QStringLiteral("口令必须是一行文字");
        return QString();
    }
    // A terminal always asks twice; a script may give one line or two.
    QString second;
    // Input that ends after the first line means a script gave one line, which is accepted; from a
    // terminal it is refused.
    const SecretLine confirm = CliReadSecretLine(again, &second);
    if (confirm == SecretLine::Bad || (confirm == SecretLine::End && isatty(STDIN_FILENO))) {
        *error = QStringLiteral("口令必须是一行文字");
        return QString();
    }
    if (confirm == SecretLine::Read && second != first) {
        *error = QStringLiteral("口令确认错误");
        return QString();
    }
    QString rest;
    // After a matching second line from a script, a third line of input is refused.
    if (confirm == SecretLine::Read && !isatty(STDIN_FILENO)
        && CliReadSecretLine(QString(), &rest) != SecretLine::End) {
        *error = QStringLiteral("标准输入只能有一行口令，或两行相同的口令");
        return QString();
    }
    return first;
}

} // namespace Orb
