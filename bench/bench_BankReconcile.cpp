// Figures of bank reconciliation in memory, each printed as
// "name<TAB>value<TAB>unit": reading a 100,000-line statement (a GBK CSV of
// the 借方/贷方 layout, running balance checked) and matching it against
// 1,000,000 journal entries of the account (every line has its entry, a
// third of them by a cheque number, the rest by amount and date), and the
// peak memory of the process. Goal: both under 10 s and 300 MB. The store
// (import into a book, the open items read back) is not included.
// Usage: bench_BankReconcile [lines] [entries]
#include "data/Gbk.h"
#include "data/MoneyText.h"
#include "reconcile/Matching.h"
#include "reconcile/StatementImport.h"
#include "BenchOut.h"
#include "ProcStatus.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

using namespace Orb;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lineCount = argc > 1 ? QByteArray(argv[1]).toInt() : 100'000;
    const int entryCount = argc > 2 ? QByteArray(argv[2]).toInt() : 1'000'000;
    QTemporaryDir dir;
    const QDate first(2026, 1, 1);

    // Distinct amounts per line, so that each line has one entry of its amount.
    QStringList rows{QStringLiteral("账号,6222000011112222"),
                     QStringLiteral("交易日期,流水号,摘要,借方发生额,贷方发生额,余额")};
    Cents balance = 0;
    for (int i = 0; i < lineCount; ++i) {
        const Cents amount = 1'000 + Cents(i) * 7;
        const bool in = i % 3 == 0;
        balance += in ? amount : -amount;
        const QString money = QLatin1Char('"') + FormatMoney(amount) + QLatin1Char('"');
        rows << QStringList{first.addDays(i % 360).toString(Qt::ISODate), QStringLiteral("SN%1").arg(i),
                            i % 3 == 1 ? QStringLiteral("支票%1").arg(40'000'000 + i) : QStringLiteral("货款"),
                            in ? QString() : money, in ? money : QString(),
                            QLatin1Char('"') + FormatMoney(balance) + QLatin1Char('"')}
                    .join(QLatin1Char(','));
    }
    const QString path = dir.filePath(QStringLiteral("statement.csv"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(ToGbk(rows.join(QStringLiteral("\r\n"))));
    f.close();
    rows.clear();

    Print("peak_rss_writing_file", PeakRssKb() / 1024.0, "MB");
    QElapsedTimer t;
    t.start();
    const ParsedStatement s = ParseStatementFile(path, BuiltInProfiles());
    Print("read_statement", Ms(t), "ms");
    if (!s.ok()) {
        std::fprintf(stderr, "%s\n", s.refusal.toUtf8().constData());
        return 1;
    }
    Print("statement_lines", s.lines.size(), "lines");

    QList<BankItem> lines;
    lines.reserve(s.lines.size());
    for (int i = 0; i < s.lines.size(); ++i) {
        const StatementLine &l = s.lines.at(i);
        lines << BankItem{i + 1, l.date, l.amount, l.direction, l.serial, l.summary};
    }
    QList<BookItem> books;
    books.reserve(entryCount);
    for (int i = 0; i < entryCount; ++i) {
        BookItem b;
        b.recordId = QStringLiteral("R%1").arg(i);
        if (i < lineCount) {
            b.date = first.addDays(i % 360 - i % 2);
            b.amount = 1'000 + Cents(i) * 7;
            b.direction = i % 3 == 0 ? BankDirection::In : BankDirection::Out;
            b.text = i % 3 == 1 ? QStringLiteral("付款 支票%1").arg(40'000'000 + i) : QStringLiteral("货款");
        } else {
            // The rest of the book: amounts no line has.
            b.date = first.addDays(i % 360);
            b.amount = 5'000'000 + Cents(i) * 3;
            b.direction = i % 2 ? BankDirection::Out : BankDirection::In;
            b.text = QStringLiteral("其他");
        }
        books << b;
    }
    Print("rss_with_book_in_memory", RssKb() / 1024.0, "MB");
    t.restart();
    const AutoMatchOutcome out = AutoMatch(books, lines, 4);
    Print("auto_match", Ms(t), "ms");
    Print("matched", out.matches.size(), "pairs");
    Print("suggested", out.suggestions.size(), "pairs");
    Print("peak_rss", PeakRssKb() / 1024.0, "MB");
    return 0;
}
