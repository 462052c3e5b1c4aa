// Bank statements read from every format a bank exports and kept without
// duplicates, on both engines.
#include "cashier/LedgerFixture.h"
#include "common/TestDb.h"
#include "data/Database.h"
#include "data/Gbk.h"
#include "data/MoneyText.h"
#include "data/OrbFun.h"
#include "data/Schema.h"
#include "reconcile/StatementImport.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <xlsxwriter.h>

using namespace Orb;
using namespace OrbTest;

namespace {

// The statement account number every generated file carries; each parse must report it, and the
// other-account refusal names it as the number that account "002" got from earlier imports.
const QString kAccountNumber = QStringLiteral("6222000011112222");
// Balance before the first movement: Movements runs its balances from it, MT940 writes it in :60F:
// and CAMT in the OPBD balance, and each parse is expected to report it as the opening.
constexpr Cents kOpening = 50'000'000;

// One generated bank movement; balance is the running balance after it, which the CSV and sheet
// files print per line while MT940 and CAMT use only the last one, as the closing.
struct Movement {
    QDate date;
    BankDirection direction;
    Cents amount;
    Cents balance;
    QString serial, name, account, summary;
};

// 40 movements of January over 20 days, each third one received; amounts past
// a thousand so that the CSV files write them with separators.
QList<Movement> Movements(int count = 40, int first = 0)
{
    QList<Movement> out;
    Cents balance = kOpening;
    // The loop always starts at 0, so a slice such as Movements(20, 20) has the same dates,
    // serials and balances as movements 20..39 of Movements(); the ones before first only carry
    // the running balance forward. That overlap is what lets reimportAddsOnlyNewLines recognise
    // known lines.
    for (int i = 0; i < first + count; ++i) {
        Movement m;
        // Two movements a day: i = 0 and 1 fall on 2 January, i = 39 on 21 January.
        m.date = QDate(2026, 1, 2).addDays(i / 2);
        // Received when i is a multiple of 3 (0, 3, 6, …); all others are paid out.
        m.direction = i % 3 == 0 ? BankDirection::In : BankDirection::Out;
        // Worked: i = 0 gives 100000, i = 1 gives 113725, i = 39 gives 635275 Cents.
        m.amount = 100'000 + i * 13'725;
        balance += m.direction == BankDirection::In ? m.amount : -m.amount;
        m.balance = balance;
        // "B2026" and i padded to four digits, e.g. i = 7 gives "B20260007", so no two movements
        // share a serial.
        m.serial = QStringLiteral("B2026%1").arg(i, 4, 10, QLatin1Char('0'));
        m.name = QStringLiteral("客户%1").arg(i);
        m.account = QStringLiteral("62220000%1").arg(i);
        m.summary = QStringLiteral("货款%1").arg(i);
        if (i >= first)
            out << m;
    }
    return out;
}

// Writes an amount as CentsText does, which the expected lines show without thousands separators,
// e.g. "1000.00".
QString Plain(Cents c) { return CentsText(c); }

// Aborts the whole run with qFatal when the file cannot be opened or is written short; returns the
// path so a writer call can be passed straight to an import.
QString Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// An online-banking export: the account block, the header, the lines with
// separators and a total row, in GBK.
QString GbkCsv(const QString &path, const QList<Movement> &ms)
{
    // The title, account, name and blank rows come before the caption row, so the parser has to
    // look past them for the header; the account number sits in the "账号," row.
    QStringList rows{QStringLiteral("中国工商银行账户历史明细"), QStringLiteral("账号,") + kAccountNumber,
                     QStringLiteral("户名,宏达公司"), QString(),
                     QStringLiteral("交易日期,交易时间,流水号,摘要,借方发生额,贷方发生额,余额,对方户名,对方账号")};
    for (const Movement &m : ms) {
        // FormatMoney output is quoted because its thousands separators (as in 1,050.00) would
        // otherwise split the field at each comma.
        const QString amount = QLatin1Char('"') + FormatMoney(m.amount) + QLatin1Char('"');
        // Paid amounts go in the debit column 借方发生额 and received ones in the credit column 贷方发生额;
        // the counter account carries a leading tab that the expected lines do not have.
        rows << QStringList{m.date.toString(QStringLiteral("yyyy/M/d")), QStringLiteral("10:00:00"),
                            m.serial, m.summary,
                            m.direction == BankDirection::Out ? amount : QString(),
                            m.direction == BankDirection::In ? amount : QString(),
                            QLatin1Char('"') + FormatMoney(m.balance) + QLatin1Char('"'), m.name,
                            QStringLiteral("\t") + m.account}
                    .join(QLatin1Char(','));
    }
    // A blank row and a 合计 row without a date end the file; the parse must still yield exactly the
    // movements given.
    rows << QString() << QStringLiteral("合计,,,,,,,,");
    // Rows joined with CRLF and encoded to GBK, so the reader has to recognise that encoding.
    return Write(path, ToGbk(rows.join(QStringLiteral("\r\n"))));
}

// One amount with 借贷标志, compact dates, newest first, UTF-8 without a mark.
QString Utf8Csv(const QString &path, const QList<Movement> &ms)
{
    QStringList rows{QStringLiteral("账号：") + kAccountNumber,
                     QStringLiteral("记账日期,流水号,对方户名,对方账号,发生额,借贷标志,余额,摘要")};
    // Written newest first; everyFormatReadsTheSameLines still expects the parsed lines in the
    // order of ms, oldest first.
    for (auto it = ms.crbegin(); it != ms.crend(); ++it)
        rows << QStringList{it->date.toString(QStringLiteral("yyyyMMdd")), it->serial, it->name,
                            it->account, Plain(it->amount),
                            it->direction == BankDirection::Out ? QStringLiteral("借") : QStringLiteral("贷"),
                            Plain(it->balance), it->summary}
                    .join(QLatin1Char(','));
    // UTF-8 without a byte-order mark, rows joined with a bare LF.
    return Write(path, rows.join(QLatin1Char('\n')).toUtf8());
}

// MT940 amounts use a decimal comma: the CentsText form with its point replaced.
QString Swift(Cents c) { return CentsText(c).replace(QLatin1Char('.'), QLatin1Char(',')); }

QString Mt940(const QString &path, const QList<Movement> &ms)
{
    // Statement reference, account after the slash, statement number, then the opening :60F: as a
    // credit dated 260101.
    QStringList rows{QStringLiteral(":20:STMT2601"), QStringLiteral(":25:ICBKCNBJ/") + kAccountNumber,
                     QStringLiteral(":28C:1/1"), QStringLiteral(":60F:C260101CNY") + Swift(kOpening)};
    for (const Movement &m : ms) {
        // Per movement: value date yyMMdd, entry date MMdd, C for received or D for paid, the
        // amount, and the serial after "//" as the bank's reference.
        rows << QStringLiteral(":61:%1%2%3%4NTRFNONREF//%5")
                    .arg(m.date.toString(QStringLiteral("yyMMdd")), m.date.toString(QStringLiteral("MMdd")),
                         m.direction == BankDirection::In ? QStringLiteral("C") : QStringLiteral("D"),
                         Swift(m.amount), m.serial);
        // Details: ?20 summary, ?31 counter account, ?32 counter name.
        rows << QStringLiteral(":86:?20%1?31%2?32%3").arg(m.summary, m.account, m.name);
    }
    // Closing :62F: from the last movement's balance, then the "-" line that ends the message; ms
    // must not be empty.
    rows << QStringLiteral(":62F:C260131CNY") + Swift(ms.last().balance) << QStringLiteral("-");
    return Write(path, rows.join(QStringLiteral("\r\n")).toUtf8());
}

// closing is passed in rather than taken from ms, so swiftClosingBalanceMustAddUp can write one
// that does not follow from the movements.
QString Camt(const QString &path, const QList<Movement> &ms, Cents closing)
{
    // Opening (OPBD) and closing (CLBD) balances, both credit, come before the entries and are the
    // only balances in the file.
    QString x = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt><Stmt>"
        "<Id>2601</Id><Acct><Id><Othr><Id>%1</Id></Othr></Id><Ccy>CNY</Ccy></Acct>"
        "<Bal><Tp><CdOrPrtry><Cd>OPBD</Cd></CdOrPrtry></Tp><Amt Ccy=\"CNY\">%2</Amt>"
        "<CdtDbtInd>CRDT</CdtDbtInd><Dt><Dt>2026-01-01</Dt></Dt></Bal>"
        "<Bal><Tp><CdOrPrtry><Cd>CLBD</Cd></CdOrPrtry></Tp><Amt Ccy=\"CNY\">%3</Amt>"
        "<CdtDbtInd>CRDT</CdtDbtInd><Dt><Dt>2026-01-31</Dt></Dt></Bal>\n")
                    .arg(kAccountNumber, Plain(kOpening), Plain(closing));
    for (const Movement &m : ms) {
        // A received movement names its payer under Dbtr and is CRDT; a paid one names its payee
        // under Cdtr and is DBIT.
        const bool in = m.direction == BankDirection::In;
        const QString party = in ? QStringLiteral("Dbtr") : QStringLiteral("Cdtr");
        // %3 is used twice, so booking and value dates are equal; the serial goes into
        // AcctSvcrRef.
        x += QStringLiteral("<Ntry><Amt Ccy=\"CNY\">%1</Amt><CdtDbtInd>%2</CdtDbtInd><Sts>BOOK</Sts>"
                            "<BookgDt><Dt>%3</Dt></BookgDt><ValDt><Dt>%3</Dt></ValDt>"
                            "<AcctSvcrRef>%4</AcctSvcrRef><NtryDtls><TxDtls><RltdPties>"
                            "<%5><Nm>%6</Nm></%5><%5Acct><Id><Othr><Id>%7</Id></Othr></Id></%5Acct>"
                            "</RltdPties><RmtInf><Ustrd>%8</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>\n")
                 .arg(Plain(m.amount), in ? QStringLiteral("CRDT") : QStringLiteral("DBIT"),
                      m.date.toString(Qt::ISODate), m.serial, party, m.name, m.account, m.summary);
    }
    x += QStringLiteral("</Stmt></BkToCstmrStmt></Document>\n");
    return Write(path, x.toUtf8());
}

// Amounts as numbers, dates and serials as text, as a bank's sheet has them.
QString Xlsx(const QString &path, const QList<Movement> &ms)
{
    // Layout: account in row 0, row 1 empty, captions in row 2, movements from row 3.
    lxw_workbook *book = workbook_new(path.toUtf8().constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    const auto text = [&](int row, int col, const QString &t) {
        worksheet_write_string(sheet, row, col, t.toUtf8().constData(), nullptr);
    };
    text(0, 0, QStringLiteral("账号"));
    text(0, 1, kAccountNumber);
    const QStringList head{QStringLiteral("交易日期"), QStringLiteral("流水号"), QStringLiteral("转出金额"),
                           QStringLiteral("转入金额"), QStringLiteral("余额"), QStringLiteral("对方户名"),
                           QStringLiteral("对方账号"), QStringLiteral("摘要")};
    for (int c = 0; c < head.size(); ++c)
        text(2, c, head.at(c));
    int row = 3;
    for (const Movement &m : ms) {
        text(row, 0, m.date.toString(Qt::ISODate));
        text(row, 1, m.serial);
        // Paid amounts go to column 2 (转出金额), received ones to column 3 (转入金额); the other column
        // stays empty.
        worksheet_write_number(sheet, row, m.direction == BankDirection::Out ? 2 : 3,
                               CentsToDouble(m.amount), nullptr);
        worksheet_write_number(sheet, row, 4, CentsToDouble(m.balance), nullptr);
        text(row, 5, m.name);
        text(row, 6, m.account);
        text(row, 7, m.summary);
        ++row;
    }
    // workbook_close writes the file; a failure aborts the run.
    if (workbook_close(book) != LXW_NO_ERROR)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// An Excel 97–2003 workbook (an OLE2 compound file, as banks ship them): the
// sheet above converted by LibreOffice; empty when it is not installed.
QString Xls(const QString &path, const QList<Movement> &ms)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        return QString();
    // The temporary directory holds the intermediate .xlsx and this run's LibreOffice profile, and
    // is removed when Xls returns.
    QTemporaryDir dir;
    // The .xlsx takes path's base name because the converter names its output after its input, so
    // statement.xlsx becomes statement.xls in the --outdir folder, which is path itself.
    const QString xlsx = Xlsx(dir.filePath(QFileInfo(path).completeBaseName() + ".xlsx"), ms);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // -env:UserInstallation points LibreOffice at a profile inside the temporary directory instead
    // of the user's own.
    p.start(office, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(dir.filePath("profile")).toString(),
                     "--headless", "--convert-to", "xls", "--outdir", QFileInfo(path).absolutePath(), xlsx});
    // Up to 180 s for the conversion; a timeout or a missing output aborts the run and prints what
    // soffice wrote.
    if (!p.waitForFinished(180000) || !QFile::exists(path))
        qFatal("LibreOffice did not convert %s: %s", qPrintable(xlsx), p.readAll().constData());
    return path;
}

QString Describe(const StatementLine &l)
{
    // Fields joined by single spaces, "-" for a missing balance; empty fields leave runs of
    // spaces, so a line with only date, direction and amount ends "12.50 -    " with four spaces.
    return QStringList{l.date.toString(Qt::ISODate),
                       l.direction == BankDirection::In ? QStringLiteral("收") : QStringLiteral("付"),
                       CentsText(l.amount), l.balance ? CentsText(*l.balance) : QStringLiteral("-"),
                       l.serial, l.counterName, l.counterAccount, l.summary}
        .join(QLatin1Char(' '));
}

// Lines compare as text, so a mismatch shows the differing lines themselves.
QStringList Describe(const QList<StatementLine> &lines)
{
    QStringList out;
    for (const StatementLine &l : lines)
        out << Describe(l);
    return out;
}

// What a parse should give for these movements: each field copied across and the balance always
// present.
QStringList Expected(const QList<Movement> &ms)
{
    QList<StatementLine> lines;
    for (const Movement &m : ms) {
        StatementLine l;
        l.date = m.date;
        l.direction = m.direction;
        l.amount = m.amount;
        l.balance = m.balance;
        l.serial = m.serial;
        l.counterName = m.name;
        l.counterAccount = m.account;
        l.summary = m.summary;
        lines << l;
    }
    return Describe(lines);
}

// The stored lines of an account, "002" being the one init creates, rendered as Describe does in
// the order ReadStatementLines returns them.
QStringList StoredLines(const QString &account = QStringLiteral("002"))
{
    QList<StatementLine> lines;
    for (const StoredLine &s : ReadStatementLines(Database::Connection(), account))
        lines << s.line;
    return Describe(lines);
}

} // namespace

class TestStatementImport : public QObject {
    Q_OBJECT
public:
    explicit TestStatementImport(SqlEngine engine) : m_engine(engine) {}

private slots:
    void init()
    {
        // A new database for every test function and every data row, so one test's imports never
        // count as duplicates in another.
        m_db = std::make_unique<TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        LogOnCashier({});
        // Account "002" is the target of every import below; its name appears in the other-account
        // refusal.
        AddAccount("002", QStringLiteral("工行基本户"));
    }
    void cleanup() { m_db.reset(); }

    // The same 40 movements from each format a bank exports read as the
    // same lines, with the account number of the file.
    void everyFormatReadsTheSameLines_data()
    {
        // kind picks the writer in file(); format and profile are what the parse must report, the
        // profile being empty for MT940 and CAMT.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("profile");
        QTest::newRow("GBK CSV 借方/贷方") << "gbk" << "CSV" << QStringLiteral("借方发生额/贷方发生额");
        QTest::newRow("UTF-8 CSV 借贷标志") << "utf8" << "CSV" << QStringLiteral("发生额+借贷标志");
        QTest::newRow("xlsx 转出/转入") << "xlsx" << "XLSX" << QStringLiteral("转出金额/转入金额");
        QTest::newRow("xls 转出/转入") << "xls" << "XLS" << QStringLiteral("转出金额/转入金额");
        QTest::newRow("MT940") << "mt940" << "MT940" << QString();
        QTest::newRow("CAMT.053") << "camt" << "CAMT.053" << QString();
    }
    void everyFormatReadsTheSameLines()
    {
        QFETCH(QString, kind);
        QFETCH(QString, format);
        QFETCH(QString, profile);
        const QList<Movement> ms = Movements();
        const QString path = file(kind, ms);
        // Only Xls returns an empty path, when soffice is missing.
        if (path.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed on this machine");
        // Parsed with the built-in layouts alone, before anything is imported.
        const ParsedStatement s = ParseStatementFile(path, BuiltInProfiles());
        QVERIFY2(s.ok(), qPrintable(s.refusal));
        QCOMPARE(s.format, format);
        QCOMPARE(s.profileName, profile);
        QCOMPARE(s.accountNumber, kAccountNumber);
        QCOMPARE(Describe(s.lines), Expected(ms));
        // CSV and sheet files state no opening, yet kOpening is expected: movement 0 is received,
        // so its balance less its amount is kOpening.
        QCOMPARE(s.opening, std::optional<Cents>(kOpening));
        QCOMPARE(s.closing, std::optional<Cents>(ms.last().balance));

        // Then the full import of the same file: all 40 lines added to account "002" and stored as
        // parsed.
        const StatementImportResult r =
            ImportStatementFile(Database::Connection(), "002", path, QString(), LogonUserName);
        QVERIFY2(r.ok(), qPrintable(r.refusal));
        QCOMPARE(r.added, 40);
        QCOMPARE(StoredLines(), Expected(ms));
    }

    // A file is refused as a whole, naming the first line that is wrong.
    void refusedAtTheFirstWrongLine_data()
    {
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QString>("refusal");
        const QString head = QStringLiteral("交易日期,借方发生额,贷方发生额,余额\n2026-01-05,,100.00,1100.00\n");
        QTest::newRow("balance")
            << head + "2026-01-06,50.00,,1050.00\n2026-01-07,20.00,,1031.00\n2026-01-08,1.00,,1029.00\n"
            << QStringLiteral("第4行余额不符：上一笔余额1,050.00减支出20.00应为1,030.00，文件中是1,031.00");
        // Three decimals are refused even though the balance on that line would add up.
        QTest::newRow("not exact")
            << head + "2026-01-06,50.005,,1049.995\n"
            << QStringLiteral("第3行借方发生额“50.005”不是正确的金额：最多两位小数");
        QTest::newRow("both sides")
            << head + "2026-01-06,50.00,50.00,1100.00\n"
            << QStringLiteral("第3行同时有借方发生额和贷方发生额");
        // An amount of 0.00 counts as no amount.
        QTest::newRow("no amount")
            << head + "2026-01-06,,0.00,1100.00\n"
            << QStringLiteral("第3行没有借方发生额或贷方发生额");
        QTest::newRow("date")
            << head + "2026-13-06,1.00,,1099.00\n"
            << QStringLiteral("第3行的交易日期“2026-13-06”不是正确的日期");
        QTest::newRow("flag")
            << QStringLiteral("交易日期,发生额,借贷标志\n2026-01-05,10.00,收付\n")
            << QStringLiteral("第2行的借贷标志“收付”不是借或贷");
        // Captions matching none of the built-in layouts; the refusal lists those layouts.
        QTest::newRow("no header")
            << QStringLiteral("日期,说明\n2026-01-05,10.00\n")
            << QStringLiteral("没有找到对账单的标题行（对账单格式：借方发生额/贷方发生额、转出金额/转入金额、"
                              "支取/收入、发生额+借贷标志）");
    }
    void refusedAtTheFirstWrongLine()
    {
        QFETCH(QString, csv);
        QFETCH(QString, refusal);
        // Written as UTF-8 into the test database's directory.
        const QString path = Write(m_db->dir() + "/bad.csv", csv.toUtf8());
        const StatementImportResult r =
            ImportStatementFile(Database::Connection(), "002", path, QString(), LogonUserName);
        QCOMPARE(r.refusal, refusal);
        // A refused file leaves neither stored lines nor an ORB_BANK_IMPORT_TABLE record.
        QCOMPARE(StoredLines(), QStringList());
        QCOMPARE(GetSqlNumber("SELECT COUNT(*) FROM ORB_BANK_IMPORT_TABLE"), 0.0);
    }

    // MT940 and CAMT carry no balance per line: their closing balance must
    // follow from the opening one.
    void swiftClosingBalanceMustAddUp()
    {
        const QList<Movement> ms = Movements(5);
        QByteArray mt = [&] {
            QFile f(Mt940(m_db->dir() + "/a.sta", ms));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        // The true closing in the text is swapped for 1,00.
        mt.replace(":62F:C260131CNY" + Swift(ms.last().balance).toUtf8(), ":62F:C260131CNY1,00");
        const ParsedStatement s = ParseMt940(QString::fromUtf8(mt));
        QCOMPARE(s.refusal, QStringLiteral("第15行余额不符：期末余额是1.00，按期初余额和各笔交易应为%1")
                                .arg(FormatMoney(ms.last().balance)));
        // A closing of 100 Cents is the 1.00 in the refusal; CAMT is read with an empty profile
        // list, and its refusal carries no line number.
        const ParsedStatement c = ParseStatementFile(Camt(m_db->dir() + "/a.xml", ms, 100), {});
        QCOMPARE(c.refusal, QStringLiteral("余额不符：期末余额是1.00，按期初余额和各笔交易应为%1")
                                .arg(FormatMoney(ms.last().balance)));
    }

    // A second import of the same file adds nothing and says so; an
    // overlapping download adds only its new lines and counts the rest.
    void reimportAddsOnlyNewLines()
    {
        QSqlDatabase db = Database::Connection();
        const QString first = GbkCsv(m_db->dir() + "/1.csv", Movements(30));
        // Movements 0..29 in the GBK layout.
        StatementImportResult r = ImportStatementFile(db, "002", first, QString(), LogonUserName);
        QCOMPARE(r.added, 30);
        QCOMPARE(r.skipped, 0);
        QCOMPARE(r.warning, QString());

        // The same file again is refused as a whole and adds nothing.
        r = ImportStatementFile(db, "002", first, QString(), LogonUserName);
        QCOMPARE(r.refusal, QStringLiteral("该对账单已经导入过"));
        QCOMPARE(r.added, 0);
        QCOMPARE(StoredLines().size(), 30);

        // Lines 20..39 in the other layout: 10 known, 10 new.
        r = ImportStatementFile(db, "002", Utf8Csv(m_db->dir() + "/2.csv", Movements(20, 20)),
                                QString(), LogonUserName);
        QVERIFY2(r.ok(), qPrintable(r.refusal));
        // Movements 20..29 were stored from the first file and count as skipped although this file
        // has another layout and order; 30..39 are new.
        QCOMPARE(r.added, 10);
        QCOMPARE(r.skipped, 10);
        // No gap warning for this overlapping file.
        QCOMPARE(r.warning, QString());
        // Together the two files store each of the 40 movements once.
        QCOMPARE(StoredLines(), Expected(Movements()));
        // One import record per accepted file with its name, layout, account, importer and counts;
        // the refused second import of 1.csv left none.
        QCOMPARE(Rows("SELECT FILE_NAME,PROFILE_NAME,BANK_ACCOUNT_NUMBER,IMPORT_NAME,LINE_COUNT,"
                      "ADDED_COUNT,SKIPPED_COUNT FROM ORB_BANK_IMPORT_TABLE ORDER BY IMPORT_ID"),
                 QStringList({QStringLiteral("1.csv 借方发生额/贷方发生额 6222000011112222 张三 30 30 0"),
                              QStringLiteral("2.csv 发生额+借贷标志 6222000011112222 张三 20 10 10")}));
    }

    // A file that does not start where the last one ended is kept, with a
    // warning; one of another bank account is refused.
    void gapWarnedAndOtherAccountRefused()
    {
        QSqlDatabase db = Database::Connection();
        QVERIFY(ImportStatementFile(db, "002", GbkCsv(m_db->dir() + "/1.csv", Movements(10)),
                                    QString(), LogonUserName).ok());
        // Movements 20..29, so 10..19 are missing between the two files.
        const QList<Movement> later = Movements(10, 20);
        const StatementImportResult r =
            ImportStatementFile(db, "002", GbkCsv(m_db->dir() + "/2.csv", later), QString(), LogonUserName);
        // The file is still imported in full.
        QCOMPARE(r.added, 10);
        // The later file's opening is its first balance undone: movement 20 is paid out (20 % 3 =
        // 2), so its amount is added back.
        const Cents opening = later.first().balance
                              + (later.first().direction == BankDirection::In ? -1 : 1) * later.first().amount;
        QCOMPARE(r.warning, QStringLiteral("对账单的期初余额%1与上次导入的期末余额%2不符，中间可能缺少对账单")
                                .arg(FormatMoney(opening), FormatMoney(Movements(10).last().balance)));

        // A statement of account 9555 is refused, since "002" already has 6222000011112222 from
        // the earlier imports.
        const QString other = QStringLiteral("账号：9555\n交易日期,借方发生额,贷方发生额\n2026-02-01,1.00,\n");
        QCOMPARE(ImportStatementFile(db, "002", Write(m_db->dir() + "/3.csv", other.toUtf8()), QString(),
                                     LogonUserName).refusal,
                 QStringLiteral("对账单的账号9555与资金账号“工行基本户”以前导入的账号6222000011112222不同"));
    }

    // Two fees alike in every part of one day, without serial numbers, are
    // two lines (their balances after differ); a third file repeating the
    // day adds nothing.
    void identicalFeesOfOneDayBothImport()
    {
        // Layout 支取/收入; the two fee lines differ only in their balance after.
        const QString csv = QStringLiteral(
            "交易日期,摘要,支取,收入,余额,对方账号\n"
            "2026-01-05,手续费,5.00,,995.00,\n"
            "2026-01-05,手续费,5.00,,990.00,\n"
            "2026-01-05,利息,,1.20,991.20,\n");
        QSqlDatabase db = Database::Connection();
        const QString path = Write(m_db->dir() + "/fees.csv", ToGbk(csv));
        StatementImportResult r = ImportStatementFile(db, "002", path, QString(), LogonUserName);
        // Both fees and the interest are stored; neither fee is merged into the other.
        QCOMPARE(r.added, 3);
        QCOMPARE(StoredLines(), QStringList({"2026-01-05 付 5.00 995.00    手续费",
                                             "2026-01-05 付 5.00 990.00    手续费",
                                             "2026-01-05 收 1.20 991.20    利息"}));
        // The same file once more is refused as already imported.
        QCOMPARE(ImportStatementFile(db, "002", path, QString(), LogonUserName).refusal,
                 QStringLiteral("该对账单已经导入过"));
    }

    // A saved layout for a bank's own captions, chosen by name.
    void savedProfileReadsItsLayout()
    {
        QSqlDatabase db = Database::Connection();
        // A layout with only a date caption, one signed amount caption and a day-first date
        // format.
        StatementProfile p;
        p.name = QStringLiteral("某银行");
        p.date = QStringList{QStringLiteral("入账日")};
        p.amount = QStringList{QStringLiteral("金额(元)")};
        p.dateFormat = QStringLiteral("dd.MM.yyyy");
        // SaveProfile returns an empty string on success.
        QCOMPARE(SaveProfile(db, p), QString());
        // -12.50 is a payment and the quoted "1,000.00" a receipt; with no balance column both
        // lines store "-".
        const QString path = Write(m_db->dir() + "/p.csv",
                                   QStringLiteral("入账日,金额(元)\n05.01.2026,-12.50\n06.01.2026,\"1,000.00\"\n").toUtf8());
        // A layout name that is not saved is refused by name.
        QCOMPARE(ImportStatementFile(db, "002", path, QStringLiteral("无此格式"), LogonUserName).refusal,
                 QStringLiteral("没有名为“无此格式”的对账单格式"));
        const StatementImportResult r = ImportStatementFile(db, "002", path, p.name, LogonUserName);
        QVERIFY2(r.ok(), qPrintable(r.refusal));
        QCOMPARE(StoredLines(), QStringList({"2026-01-05 付 12.50 -    ", "2026-01-06 收 1000.00 -    "}));
    }

    // A book kept before reconciliation gets its program rows once, logged.
    void anOlderBookGetsTheProgramRows()
    {
        // Makes the book an older one: programs 9 and 10 of compose 1 are dropped and the schema
        // version wound back to 11.
        ExecSqlOrThrow("DELETE FROM SYS_PROGRAM_TABLE WHERE COMPOSE_ID = 1 AND PROGRAM_ID IN (9, 10)");
        ExecSqlOrThrow("UPDATE SYS_SCHEMA_TABLE SET SCHEMA_VERSION = 11");
        QSqlDatabase main = Database::Connection();
        QString error;
        // EnsureSchema upgrades to kSchemaVersion, restoring both program rows with their rights
        // and logging the note under version 13.
        QVERIFY2(EnsureSchema(main, &error), qPrintable(error));
        QCOMPARE(SchemaVersion(main), kSchemaVersion);
        QCOMPARE(Rows("SELECT PROGRAM_ID,PROGRAM_NAME,ADD_RIGHT,PRINT_RIGHT,VERIFY_RIGHT FROM SYS_PROGRAM_TABLE "
                      "WHERE COMPOSE_ID = 1 AND PROGRAM_ID IN (9, 10) ORDER BY PROGRAM_ID"),
                 QStringList({QStringLiteral("9 银行对账 是 是 是"), QStringLiteral("10 反对账 否 否 是")}));
        QCOMPARE(GetSqlText("SELECT NOTE FROM SYS_SCHEMA_LOG_TABLE WHERE SCHEMA_VERSION = 13"),
                 QStringLiteral("新增程序：银行对账、反对账"));
    }

private:
    QString file(const QString &kind, const QList<Movement> &ms)
    {
        // Every generated file is named statement.* in the test database's directory; a kind other
        // than the five named gives CAMT with the true closing.
        const QString base = m_db->dir() + QStringLiteral("/statement.");
        if (kind == QLatin1String("gbk"))
            return GbkCsv(base + "csv", ms);
        if (kind == QLatin1String("utf8"))
            return Utf8Csv(base + "csv", ms);
        if (kind == QLatin1String("xlsx"))
            return Xlsx(base + "xlsx", ms);
        if (kind == QLatin1String("xls"))
            return Xls(base + "xls", ms);
        if (kind == QLatin1String("mt940"))
            return Mt940(base + "sta", ms);
        return Camt(base + "xml", ms, ms.last().balance);
    }

    SqlEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
};

ORB_TEST_BOTH_ENGINES(TestStatementImport)

#include "tst_StatementImport.moc"
