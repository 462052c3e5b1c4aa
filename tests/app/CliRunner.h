/*
 * CliResult carries an exit code and the trimmed standard output and error; start launches ORB_CLI
 * with only XDG_CONFIG_HOME changed, and run blocks on it for up to two minutes.
 */
#pragma once
// Runs orbcashier-cli with its settings and link under a test's own
// configuration directory.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace OrbTest {

struct CliResult {
    int code;
    QString out;
    QString err;
};

class CliRunner {
public:
    explicit CliRunner(const QString &configHome) : m_configHome(configHome) {}

    void start(QProcess &p, const QStringList &args) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", m_configHome);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ORB_CLI), args);
    }

    CliResult run(const QStringList &args) const
    {
        QProcess p;
        start(p, args);
        // On a timeout the output read so far is still returned; nothing here reports the timeout.
        p.waitForFinished(120000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
                QString::fromUtf8(p.readAllStandardError()).trimmed()};
    }

private:
    QString m_configHome;
};

} // namespace OrbTest
