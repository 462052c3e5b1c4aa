/*
 * Runs pg_dump and pg_restore as child processes against the server the LinkConfig names, waiting
 * for each to end and turning any failure into one line of text.
 */
#include "maintenance/PgDump.h"

#include "data/Database.h"

#include <QProcess>

namespace Orb {

namespace {

bool RunTool(const LinkConfig &link, const QString &tool, QStringList args, QString *error)
{
    // The connection options are appended after the caller's own; --no-password makes the tool
    // fail rather than wait at a password prompt.
    args << QStringLiteral("--host=") + link.host << QStringLiteral("--port=%1").arg(link.port)
         << QStringLiteral("--username=") + link.user << QStringLiteral("--no-password");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!link.password.isEmpty())   // through the environment: never on a command line
        env.insert(QStringLiteral("PGPASSWORD"), link.password);
    p.setProcessEnvironment(env);
    p.start(tool, args);
    // Waits with no timeout; a tool that could not start, crashed or exited nonzero counts as
    // failed.
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // Standard error is empty when the tool never started, so QProcess's own errorString is
        // reported instead.
        const QString text = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        *error = tool + QStringLiteral(" 失败：") + (text.isEmpty() ? p.errorString() : text);
        return false;
    }
    return true;
}

} // namespace

bool PgDump(const LinkConfig &link, const QString &file, QString *error)
{
    return RunTool(link, QStringLiteral("pg_dump"),
                   {QStringLiteral("--format=custom"), QStringLiteral("--file=") + file,
                    QStringLiteral("--dbname=") + link.database},
                   error);
}

bool PgRestore(const LinkConfig &link, const QString &file, QString *error)
{
    // --clean with --if-exists drops existing objects before recreating them, --single-transaction
    // undoes everything on any error, and --no-owner leaves ownership with the connecting user.
    return RunTool(link, QStringLiteral("pg_restore"),
                   {QStringLiteral("--clean"), QStringLiteral("--if-exists"),
                    QStringLiteral("--single-transaction"), QStringLiteral("--no-owner"),
                    QStringLiteral("--dbname=") + link.database, file},
                   error);
}

} // namespace Orb
