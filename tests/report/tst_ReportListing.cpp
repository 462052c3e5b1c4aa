// A long listing read from a query through its window of rows: printed to
// PDF page by page, and paged far ahead in the preview.
#include "ReportFixtures.h"
#include "common/TestDb.h"
#include "common/UserSteps.h"

#include "components/OrbQueryUnit.h"
#include "data/OrbFun.h"
#include "data/TestSupport.h"
#include "report/PreviewForm.h"
#include "report/QueryReportDataSet.h"
#include "report/ReportControl.h"
#include "report/ReportDataSet.h"
#include "report/ReportRunTime.h"

#include <QApplication>
#include <QToolButton>

using namespace Orb;
using Orb::Test::PageLines;

namespace {

// 9 rows fit beside the full footer, 10 beside the page sum alone: 39 pages
// of 10 rows and a last page of 5.
constexpr int kRows = 395;
// 395 rows make 39 full pages of 10 (390 rows) and a 40th page of the remaining 5, which also
// carries the grand total.
constexpr int kPages = 40;

// The lines a page shows: header, its rows (number, summary, amount) and footer.
QStringList ExpectedPage(int page)
{
    // For example, page 23 runs from row 221 to row 230, and page 40 from row 391 to row 395.
    const int first = (page - 1) * 10 + 1;
    const int last = page == kPages ? kRows : first + 9;
    QStringList lines{QStringLiteral("天和公司|清单|第 %1/%2 页").arg(page).arg(kPages)};
    int sum = 0;
    for (int n = first; n <= last; ++n) {
        lines << QStringLiteral("%1|摘要%1|%1").arg(n);
        sum += n;
    }
    // The page sum is the sum of the page's row numbers, for example 55 on page 1.
    lines << QStringLiteral("本页合计||%1").arg(sum);
    if (page == kPages)
        lines << QStringLiteral("总计||%1").arg(kRows * (kRows + 1) / 2);
    return lines;
}

} // namespace

// The case runs once per database engine. It shares one database, one windowed query and one
// master for all tests, so each test first moves the query to the record it needs.
class TestReportListing : public QObject {
    Q_OBJECT
    Orb::SqlEngine m_engine;
    std::unique_ptr<OrbTest::TestDatabase> m_db;
    QObject m_owner;
    // Parented to m_owner, but deleted explicitly in cleanupTestCase before the database goes
    // away.
    TOrbQuery *m_query = nullptr;
    TMemoryDataSet *m_master = nullptr;

    // Builds a run-time with a 9-row template whose detail data set "D" reads m_query, and whose
    // master "M" is the given data set or m_master.
    std::unique_ptr<TReportRunTime> runTime(TReportDataSet *master = nullptr)
    {
        auto rt = std::make_unique<TReportRunTime>(&m_owner);
        rt->SetPrintFields(
            {{QStringLiteral("SUMMARY"), QStringLiteral("摘要"), QStringLiteral("D"), false, true},
             {QStringLiteral("AMOUNT"), QStringLiteral("金额"), QStringLiteral("D"), false, true},
             {QStringLiteral("TITLE"), QStringLiteral("标题"), QStringLiteral("M"), true, false}});
        Test::Template t;
        t.rows = 9;
        // QVERIFY returns from the function it is in, so it is wrapped in a void lambda. This
        // function returns a unique_ptr and cannot use QVERIFY directly.
        [&] { QVERIFY(rt->SetReportFile(t.save(m_db->dir() + QStringLiteral("/listing")))); }();
        // A fresh query data set is created for each run-time and parented to it.
        rt->RegisterDataSet(QStringLiteral("D"), new TQueryReportDataSet(m_query, rt.get()));
        rt->RegisterDataSet(QStringLiteral("M"), master ? master : m_master);
        rt->SetVariable(QStringLiteral("单位名称"), QStringLiteral("天和公司"));
        return rt;
    }

public:
    // The engine is chosen per run by ORB_TEST_BOTH_ENGINES.
    explicit TestReportListing(Orb::SqlEngine engine) : m_engine(engine) {}

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<OrbTest::TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        QVERIFY(ExecSql(QStringLiteral(
            "CREATE TABLE T_LIST (NO INTEGER PRIMARY KEY, SUMMARY VARCHAR(20), AMOUNT INTEGER)")));
        // A recursive CTE generates rows 1 to kRows in a single statement.
        QVERIFY(ExecSql(QStringLiteral(
            "INSERT INTO T_LIST (NO, SUMMARY, AMOUNT) WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL "
            "SELECT I + 1 FROM N WHERE I < %1) SELECT I, '摘要' || I, I FROM N").arg(kRows)));
        // A window far smaller than the listing: every print crosses it many times.
        TOrbQuery::SetWindowRows(40);
        m_query = new TOrbQuery(&m_owner);
        m_query->SQL = QStringLiteral("SELECT SUMMARY, AMOUNT FROM T_LIST ORDER BY NO");
        m_query->OpenQuery();
        m_master = new TMemoryDataSet({{QStringLiteral("TITLE"), FieldKind::Text}},
                                      {{QStringLiteral("清单")}}, &m_owner);
    }

    void cleanupTestCase()
    {
        delete m_query;
        m_db.reset();
    }

    // Every page in the PDF, with its rows, numbers and sums; the query's own
    // record stays where it was and only a few pages were kept.
    void listingPrintsToPdf()
    {
        // The query is put on record 7 before printing, so the check after printing shows the
        // print left the user's record alone.
        QVERIFY(m_query->MoveTo(7));
        auto rt = runTime();
        const QString pdf = m_db->dir() + QStringLiteral("/listing.pdf");
        QVERIFY(rt->PrintToPdf(pdf));
        QCOMPARE(rt->PageCount(), kPages);
        // Only the bounded page cache, plus at most one page being built, may be held after 40
        // pages.
        QVERIFY(rt->CachedPages() <= TReportRunTime::kPageCache + 1);
        QCOMPARE(m_query->RecNo(), 7);
        // The first, a middle and the last page are checked in memory before relying on external
        // PDF tools.
        for (int page : {1, 23, kPages})
            QCOMPARE(PageLines(rt->Page(page)), ExpectedPage(page));
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        // pdfinfo must report exactly 40 pages.
        QVERIFY(Test::ToolOutput(QStringLiteral("pdfinfo"), {pdf}).contains(
            QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(kPages))));
        for (int page : {1, 23, kPages}) {
            const QString n = QString::number(page);
            const QString text = Test::ToolOutput(QStringLiteral("pdftotext"),
                                     {"-layout", "-f", n, "-l", n, pdf, "-"});
            // pdftotext -layout spaces the cells unpredictably. The expected lines are joined with
            // spaces, and both sides are collapsed with simplified before comparing.
            QCOMPARE(text.simplified(),
                     ExpectedPage(page).join(QLatin1Char(' ')).replace(QLatin1Char('|'),
                                                                       QLatin1Char(' '))
                         .simplified());
        }
    }

    // A query as the master prints the record the user is on.
    void masterIsTheCurrentRecord()
    {
        // Record 41 holds row 42, as the header expectation below shows.
        QVERIFY(m_query->MoveTo(41));
        auto *master = new TQueryReportDataSet(m_query, &m_owner);
        auto rt = runTime(master);
        // The fields are replaced so the master's title column prints SUMMARY from the master
        // query.
        rt->SetPrintFields(
            {{QStringLiteral("SUMMARY"), QStringLiteral("摘要"), QStringLiteral("D"), false, true},
             {QStringLiteral("AMOUNT"), QStringLiteral("金额"), QStringLiteral("D"), false, true},
             {QStringLiteral("SUMMARY"), QStringLiteral("标题"), QStringLiteral("M"), true,
              false}});
        // Building pages walks the detail from its first record, while the master keeps the
        // current record.
        QVERIFY(rt->BuildPages());
        QCOMPARE(PageLines(rt->Page(3)).first(), QStringLiteral("天和公司|摘要42|第 3/40 页"));
        // Page 3 still starts at row 21: the detail is printed from the start regardless of where
        // the query was.
        QCOMPARE(PageLines(rt->Page(3))[1], QStringLiteral("21|摘要21|21"));
    }

    // Paging to the end and back builds each page afresh from where it starts.
    void previewPagesFarAhead()
    {
        auto rt = runTime();
        QStringList seen;
        // Captures the preview's current document as "|"-joined cell texts, and records its status
        // line for the check after the run.
        auto shown = [&](QDialog *dialog) {
            auto *preview = qobject_cast<TPreviewForm *>(dialog);
            QStringList lines;
            for (const TReportLine *line : preview->control()->document().lines) {
                QStringList cells;
                for (const TReportCell *cell : line->cells)
                    cells << cell->text;
                lines << cells.join(QLatin1Char('|'));
            }
            seen << preview->statusText();
            return lines;
        };
        ScopedDialogHandler handler(OrbTest::UserSteps([&](QDialog *dialog) {
            auto press = [dialog](const char *name) {
                dialog->findChild<QToolButton *>(QLatin1String(name))->click();
            };
            QCOMPARE(shown(dialog), ExpectedPage(1));
            press("LastPageButton");
            QCOMPARE(shown(dialog), ExpectedPage(kPages));
            press("PriorPageButton");
            QCOMPARE(shown(dialog), ExpectedPage(kPages - 1));
            // The comma operator pairs the presses: each of the three rounds jumps to page 1 and
            // then on to page 2. Each jump rebuilds the page from its start.
            for (int i = 0; i < 3; ++i)
                press("FirstPageButton"), press("NextPageButton");
            QCOMPARE(shown(dialog), ExpectedPage(2));
            // Jumping back and forth must not grow the cache past its bound.
            QVERIFY(rt->CachedPages() <= TReportRunTime::kPageCache + 1);
            press("CloseButton");
        }));
        // Blocks until the steps press CloseButton.
        rt->RunPreview();
        // The status line uses a full-width slash, unlike the "第 n/m 页" text printed in the page
        // header.
        QCOMPARE(seen, (QStringList{QStringLiteral("第1／40页"), QStringLiteral("第40／40页"),
                                    QStringLiteral("第39／40页"), QStringLiteral("第2／40页")}));
    }
};

ORB_TEST_BOTH_ENGINES(TestReportListing)
#include "tst_ReportListing.moc"
