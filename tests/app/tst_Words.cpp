// The words a cashier reads: every text literal of the program (captions,
// messages, prints) uses one term for one thing, spelt right, without spaces
// inside its quotation marks or beside its full-width commas.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Misspelt or second terms, and the word the program uses instead.
const char *const kWrong[][2] = {
    {"台帐", "台账"},       {"纪录", "记录"},       {"模版", "模板"},
    {"登陆", "登录"},       {"帐款类别", "借贷科目"}, {"账款类别", "借贷科目"},
    {"Excl文件", "Excel文件"},
};
const char *const kStraySpaces[] = {"“ ", " ”", " ，", "， ", " 。"};

// Every "…" literal holding Chinese text, as file:line: text.
QStringList ChineseLiterals()
{
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    static const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    QStringList found;
    QDirIterator it(QStringLiteral(ORB_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        for (int n = 0; n < lines.size(); ++n) {
            if (lines[n].trimmed().startsWith(QLatin1String("//")))
                continue;
            for (auto m = literal.globalMatch(lines[n]); m.hasNext();) {
                const QString text = m.next().captured(1);
                if (text.contains(chinese))
                    found << QStringLiteral("%1:%2: %3")
                                 .arg(path.mid(int(strlen(ORB_SOURCE_DIR)) + 1))
                                 .arg(n + 1)
                                 .arg(text);
            }
        }
    }
    return found;
}

} // namespace

class TestWords : public QObject {
    Q_OBJECT
private slots:
    void noMisspellingsOrStraySpaces()
    {
        const QStringList literals = ChineseLiterals();
        QVERIFY2(literals.size() > 1000, qPrintable(QString::number(literals.size())));
        QStringList wrong;
        for (const QString &line : literals) {
            const QString text = line.section(QStringLiteral(": "), 1);
            for (const auto &[bad, good] : kWrong)
                if (text.contains(QString::fromUtf8(bad)))
                    wrong << line + QStringLiteral("  (") + QString::fromUtf8(good) + ')';
            for (const char *space : kStraySpaces)
                if (text.contains(QString::fromUtf8(space)))
                    wrong << line + QStringLiteral("  (space)");
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    }

    // The check itself finds what it looks for.
    void theCheckSeesALiteral()
    {
        const QStringList literals = ChineseLiterals();
        QVERIFY(literals.filter(QStringLiteral("src/app/LogonForm.cpp")).join('\n').contains(
            QStringLiteral("用户登录窗口")));
    }
};

QTEST_MAIN(TestWords)
#include "tst_Words.moc"
