// The ledger window, its row editors and the statistics window driven as a
// cashier drives them: the tree, the two modes with their own find
// conditions, the entries behind a row, the closing balance of an edited
// row, and the statistics per child type.
#include "LedgerFixture.h"
#include "cashier/IntoOutMoneyAccountForm.h"
#include "cashier/CashierWindows.h"
#include "cashier/LedgerRowEditors.h"
#include "cashier/MoneyCharts.h"
#include "cashier/MoneyIntoOutQueryForm.h"
#include "cashier/MoneyStatistics.h"
#include "cashier/Posting.h"
#include "cashier/SelectShowIntoOutMoneyForm.h"
#include "cashier/VerifyEntry.h"
#include "common/PdfPages.h"
#include "common/TestDb.h"
#include "common/WindowScript.h"
#include "components/OrbComboEdits.h"
#include "components/OrbEdits.h"
#include "components/OrbNDBGrid.h"
#include "components/OrbQueryUnit.h"
#include "data/OrbFun.h"
#include "data/Settings.h"
#include "data/TestSupport.h"
#include "forms/Orb3DLabel.h"
#include "report/BuiltInTemplates.h"
#include "report/ReportRunTime.h"
#include "report/SelectPrintTableForm.h"
#include "rights/RightsModel.h"

#include <QChartView>
#include <QCheckBox>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QPointer>
#include <QValueAxis>
#include <QFontMetrics>
#include <QComboBox>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

using namespace Orb;
using namespace OrbTest::Steps;
using OrbTest::AddAccount;
using OrbTest::AddEntry;
using OrbTest::AddType;
using OrbTest::Rows;

namespace {

// The cells of a query's rows, joined by blanks, as the grid lists them.
QStringList Listed(TOrbQuery *q, const QStringList &fields)
{
    QStringList out;
    for (int row = 0; row < q->RecordCount(); ++row) {
        QStringList cells;
        for (const QString &f : fields)
            cells << q->textAt(row, q->fieldIndex(f));
        out << cells.join(QLatin1Char(' '));
    }
    return out;
}

void Verified(const QString &record)
{
    QCOMPARE(int(VerifyEntry(record, kStatusVerified)), int(VerifyResult::Changed));
}

void ShowAll(Script &s)
{
    s.on("OrbFindForm", [](QDialog *d) { Click(d, "button_all"); });
}

// The print-table window with "打印图表" ticked, its first template
// previewed and the preview's pages written to `pdf`.
void PreviewWithChart(Script &s, const QString &pdf)
{
    auto form = std::make_shared<TSelectPrintTableForm *>(nullptr);
    s.on("SelectPrintTableForm", [form](QDialog *d) {
        *form = static_cast<TSelectPrintTableForm *>(d);
        QVERIFY((*form)->CheckBox_Chart->isVisibleTo(d));
        if (!(*form)->CheckBox_Chart->isChecked())
            (*form)->CheckBox_Chart->click();
        Click(d, "Button_Pre");
    });
    s.on("PreviewForm", [form, pdf](QDialog *) { (*form)->ReportRunTime1->WritePdf(pdf); });
}

} // namespace

class TestLedgerWindows : public QObject {
    Q_OBJECT
public:
    explicit TestLedgerWindows(SqlEngine engine) : m_engine(engine) {}

private slots:

    // Five years of daily balances are drawn as the first, lowest, highest
    // and last balance of each span: the line keeps its ends and extremes.
    void longBalanceLinesAreThinnedKeepingTheirShape()
    {
        QList<QPair<QDate, Cents>> days;
        const QDate start(2021, 1, 1);
        for (int d = 0; d < 1827; ++d)
            days << qMakePair(start.addDays(d), Cents(100000 + (d % 7) * 100));
        days[900].second = -5000;     // one overdrawn day
        days[1300].second = 9999999;  // one large deposit
        const auto thinned = ThinnedBalancePoints(days, 120);
        QVERIFY(thinned.size() <= 4 * 120);
        QCOMPARE(thinned.first(), days.first());
        QCOMPARE(thinned.last(), days.last());
        QVERIFY(thinned.contains(days[900]));
        QVERIFY(thinned.contains(days[1300]));
        QVERIFY(std::is_sorted(thinned.begin(), thinned.end()));
        QCOMPARE(ThinnedBalancePoints(days.mid(0, 400), 120), days.mid(0, 400));
    }
    // A chart beside the grid shows no more date labels than stand side by
    // side in its plot; a wide one shows four over a long span.
    void dateLabelsFitTheChartWidth()
    {
        QList<QPair<QDate, Cents>> days;
        for (int d = 0; d < 800; d += 10)
            days << qMakePair(QDate(2024, 1, 1).addDays(d), Cents(100000 + d));
        for (const int width : {180, 900}) {
            TBalanceChart chart;
            chart.resize(width, 300);
            chart.SetLines({{QStringLiteral("现金"), days}}, QStringLiteral("现金 本日结存"));
            chart.show();
            QVERIFY(QTest::qWaitForWindowExposed(&chart));
            QApplication::processEvents();
            QChart *c = chart.findChild<QChartView *>()->chart();
            auto *x = qobject_cast<QDateTimeAxis *>(c->axes(Qt::Horizontal).value(0));
            QVERIFY(x);
            const int label = QFontMetrics(x->labelsFont()).horizontalAdvance(x->min().toString(x->format()));
            QVERIFY2((x->tickCount() - 1) * label <= c->plotArea().width(),
                     qPrintable(QStringLiteral("%1 labels of %2 px in %3 px")
                                    .arg(x->tickCount()).arg(label).arg(c->plotArea().width())));
            if (width == 900)
                QCOMPARE(x->tickCount(), 4);
        }
    }

    // Every balance is a point of its account's line, inside the axes: the
    // days from the first to the last, the yuan from the lowest (zero at
    // most) to the highest; a single day stands between its neighbours.
    void balanceChartHoldsEveryPointInItsAxes()
    {
        const QDate first(2024, 1, 1);
        TBalanceChart chart;
        chart.resize(600, 300);
        chart.SetLines({{QStringLiteral("现金"), {{first, Cents(-3000)}, {first.addDays(1), Cents(7000)}}},
                        {QStringLiteral("银行"), {{first, Cents(12345678)}}}},
                       QStringLiteral("全部资金账号 本日结存"));
        QChart *c = chart.findChild<QChartView *>()->chart();
        QStringList lines;
        for (QAbstractSeries *series : c->series()) {
            auto *line = qobject_cast<QLineSeries *>(series);
            QVERIFY(line);
            QString text = line->name();
            for (const QPointF &p : line->points())
                text += QStringLiteral(" %1 %2").arg(
                    QDateTime::fromMSecsSinceEpoch(qint64(p.x())).date().toString(Qt::ISODate),
                    QString::number(p.y(), 'f', 2));
            lines << text;
        }
        QCOMPARE(lines, (QStringList{"现金 2024-01-01 -30.00 2024-01-02 70.00",
                                     "银行 2024-01-01 123456.78"}));
        auto *x = qobject_cast<QDateTimeAxis *>(c->axes(Qt::Horizontal).value(0));
        auto *y = qobject_cast<QValueAxis *>(c->axes(Qt::Vertical).value(0));
        QVERIFY(x && y);
        QCOMPARE(x->min(), QDateTime(first, QTime(0, 0)));
        QCOMPARE(x->max(), QDateTime(first.addDays(1), QTime(23, 59)));
        QCOMPARE(x->format(), QStringLiteral("yyyy-MM-dd"));
        QVERIFY2(y->min() <= -30 && y->max() >= 123456.78,
                 qPrintable(QStringLiteral("%1 .. %2").arg(y->min()).arg(y->max())));
        chart.SetLines({{QStringLiteral("现金"), {{first, Cents(5000)}}}}, QStringLiteral("现金"));
        x = qobject_cast<QDateTimeAxis *>(c->axes(Qt::Horizontal).value(0));
        QCOMPARE(x->min(), QDateTime(first.addDays(-1), QTime(12, 0)));
        QCOMPARE(x->max(), QDateTime(first.addDays(1), QTime(12, 0)));

        // The axes of the lines before are deleted with them, not left behind.
        const QPointer<QAbstractAxis> old = x;
        chart.SetLines({{QStringLiteral("银行"), {{first, Cents(100)}, {first.addDays(3), Cents(200)}}}},
                       QStringLiteral("银行"));
        QVERIFY(old.isNull());
        QCOMPARE(c->axes().size(), 2);
        x = qobject_cast<QDateTimeAxis *>(c->axes(Qt::Horizontal).value(0));
        QCOMPARE(x->max(), QDateTime(first.addDays(3), QTime(23, 59)));

        TInOutChart bars;
        bars.SetBars({{QStringLiteral("收入"), Cents(500), Cents(0)}}, QStringLiteral("统计"));
        QChart *b = bars.findChild<QChartView *>()->chart();
        const QPointer<QAbstractAxis> oldBar = b->axes().value(0);
        bars.SetBars({{QStringLiteral("支出"), Cents(0), Cents(700)}}, QStringLiteral("统计"));
        QVERIFY(oldBar.isNull());
        QCOMPARE(b->axes().size(), 2);
    }

    void init()
    {
        m_db = std::make_unique<OrbTest::TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        OrbTest::LogOnCashier({QStringLiteral("资金账号台账录入编辑"),
                               QStringLiteral("资金借贷数据统计报表")});
        AddType("001", "G001", "收入", 1);
        AddType("001001", "001", "销售", 1);
        AddType("001002", "001", "利息", 2);
        AddType("002", "G001", "支出", 2);
        AddType("003", "G001", "往来", 3);
        // The bank comes first in the account order, the cash second.
        AddAccount("001", "现金", 2);
        AddAccount("002", "银行", 1);
        m_sink = std::make_unique<RecordingMessageSink>();
    }
    void cleanup()
    {
        m_sink.reset();
        m_db.reset();
        SetFixedNow(QDateTime());
    }

    // On a 1280×800 screen (the window fitted into the main window) the
    // closing balances, the last columns, are in sight in both modes: the
    // chart beside the grid gives way first, down to its least width.
    void balancesInSightAt1280x800()
    {
        AddEntry("R1", "001", QDate(2026, 3, 2), 100, 0);
        Verified(QStringLiteral("R1"));
        // A month's row reads 90,000.00, the year's total 1,080,000.00.
        for (int m = 1; m <= 12; ++m) {
            const QString record = QStringLiteral("M%1").arg(m);
            AddEntry(record, "002", QDate(2025, m, 10), 90000, 0);
            Verified(record);
        }
        Script s;
        ShowAll(s);
        QWidget main;
        main.resize(1280, 800 - 60);   // less the panel and the title bar
        TIntoOutMoneyAccountForm w;
        FitToMainWindow(&w, &main);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const auto inSight = [](TOrbNDBGrid *grid, const char *field) {
            QTableView *view = grid->view();
            const int column = grid->columnOf(QLatin1String(field));
            return column >= 0 && !view->isColumnHidden(column)
                   && view->columnViewportPosition(column) + view->columnWidth(column)
                          <= view->viewport()->width();
        };
        // Each total is shown whole: cut at its cell's edge, 1,080,000.00
        // would read as 80,000.00.
        const auto whole = [](TOrbNDBGrid *grid, const QStringList &fields) {
            const QFontMetrics fm = grid->findChild<QWidget *>(QStringLiteral("footer"))->fontMetrics();
            for (const QString &f : fields) {
                const QString text = grid->FooterText(f);
                if (fm.horizontalAdvance(text) + 6 > grid->view()->columnWidth(grid->columnOf(f)))
                    return f + QStringLiteral(" ") + text;
            }
            return QString();
        };
        QVERIFY(inSight(w.DBGrid1, "TODAY_DAY_MONEY"));
        QCOMPARE(w.DBGrid1->FooterText("INTO_DAY_MONEY"), QStringLiteral("1,080,100.00"));
        QCOMPARE(whole(w.DBGrid1, {"PRIOR_DAY_MONEY", "INTO_DAY_MONEY", "OUT_DAY_MONEY",
                                   "TODAY_DAY_MONEY"}),
                 QString());
        QVERIFY(w.BalanceChart->isVisible() && w.BalanceChart->width() >= 160);
        w.RadioButton4->click();
        QVERIFY(inSight(w.DBGrid2, "TODAY_MONTH_MONEY"));
        QCOMPARE(w.DBGrid2->FooterText("TODAY_MONTH_MONEY"), QStringLiteral("1,080,100.00"));
        QCOMPARE(whole(w.DBGrid2, {"PRIOR_MONTH_MONEY", "INTO_MONTH_MONEY", "OUT_MONTH_MONEY",
                                   "TODAY_MONTH_MONEY"}),
                 QString());
    }

    // The root lists every account's rows by day, then in account order; an
    // account lists its own; each mode keeps its own find condition.
    void rootOrderAndModes()
    {
        AddEntry("R1", "001", QDate(2026, 3, 2), 100, 0);
        AddEntry("R2", "002", QDate(2026, 3, 2), 50, 0);
        AddEntry("R3", "001", QDate(2026, 3, 1), 0, 30);
        AddEntry("R4", "002", QDate(2026, 4, 1), 0, 20);
        for (const char *r : {"R1", "R2", "R3", "R4"})
            Verified(QLatin1String(r));
        Script s;
        ShowAll(s);
        TIntoOutMoneyAccountForm w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("资金账号台账管理窗口"));
        const QStringList day{"MONEY_DAY_DATE", "MONEY_ACCOUNT_NAME", "TODAY_DAY_MONEY"};
        QCOMPARE(Listed(w.Query, day),
                 (QStringList{"2026-03-01 现金 -30", "2026-03-02 银行 50", "2026-03-02 现金 70",
                              "2026-04-01 银行 30"}));
        QCOMPARE(w.DBGrid1->FooterText("MONEY_DAY_DATE"), QStringLiteral("4"));
        // Balances are not added up over rows: each account's first brought-
        // forward and last closing balance, summed over the accounts.
        QCOMPARE(w.DBGrid1->FooterText("PRIOR_DAY_MONEY"), QStringLiteral("0.00"));
        QCOMPARE(w.DBGrid1->FooterText("INTO_DAY_MONEY"), QStringLiteral("150.00"));
        QCOMPARE(w.DBGrid1->FooterText("OUT_DAY_MONEY"), QStringLiteral("50.00"));
        QCOMPARE(w.DBGrid1->FooterText("TODAY_DAY_MONEY"), QStringLiteral("100.00"));
        QAbstractItemModel *m = w.DBGrid1->view()->model();
        QCOMPARE(m->data(m->index(0, w.DBGrid1->columnOf("TODAY_DAY_MONEY"))).toString(),
                 QStringLiteral("-30.00"));
        QCOMPARE(w.BalanceChart->LineCount(), 2);
        QCOMPARE(w.BalanceChart->PointCount(), 4);
        s.on("SelectPrintTableForm", [](QDialog *d) {
            QVERIFY(Child<QWidget>(d, "Button_Excel")->isVisible());
            Click(d, "Button_Close");
        });
        QTest::keyClick(&w, Qt::Key_F11);

        w.OrbTreeView->setCurrentItem(Node(w.OrbTreeView, "001"));
        QCOMPARE(Listed(w.Query, day),
                 (QStringList{"2026-03-01 现金 -30", "2026-03-02 现金 70"}));
        QCOMPARE(w.BalanceChart->LineCount(), 1);

        // Month mode starts without a condition of its own; a find there
        // leaves the day mode's condition alone.
        w.OrbTreeView->setCurrentItem(Node(w.OrbTreeView, "G001"));
        s.on("OrbFindForm", [](QDialog *d) { Click(d, "button_close"); });
        w.RadioButton4->click();
        QCOMPARE(w.Mode(), LedgerMode::Month);
        QCOMPARE(w.Orb3DLabel1->text(), QStringLiteral("查找条件："));
        QCOMPARE(Listed(w.QyMonth, {"MONEY_MONTH", "MONEY_ACCOUNT_NAME", "TODAY_MONTH_MONEY"}),
                 (QStringList{"2026年03月 银行 50", "2026年03月 现金 70", "2026年04月 银行 30"}));
        QTest::keyClick(&w, Qt::Key_F10);   // closed: nothing changes
        QCOMPARE(w.QyMonth->RecordCount(), 3);
        QCOMPARE(w.DBGrid2->FooterText("PRIOR_MONTH_MONEY"), QStringLiteral("0.00"));
        QCOMPARE(w.DBGrid2->FooterText("TODAY_MONTH_MONEY"), QStringLiteral("100.00"));
        w.RadioButton3->click();
        QCOMPARE(w.Query->RecordCount(), 4);
        QVERIFY(w.Orb3DLabel1->text().startsWith(QStringLiteral("查找条件：")));
        QVERIFY(s.unscripted().isEmpty());
    }

    // Closing the find dialog at opening shows no day rows; the month mode
    // still lists its rows, and back in day mode the label is the day's.
    void closedFindKeepsDayCondition()
    {
        AddEntry("R1", "001", QDate(2026, 3, 2), 100, 0);
        Verified("R1");
        Script s;
        s.on("OrbFindForm", [](QDialog *d) { Click(d, "button_close"); });
        TIntoOutMoneyAccountForm w;
        w.show();
        QCOMPARE(w.Orb3DLabel1->text(), QStringLiteral("查找条件：不显示资料"));
        QVERIFY(w.Query->IsEmpty());
        w.RadioButton4->click();
        QCOMPARE(w.QyMonth->RecordCount(), 1);
        w.RadioButton3->click();
        QCOMPARE(w.Orb3DLabel1->text(), QStringLiteral("查找条件：不显示资料"));
        QVERIFY(w.Query->IsEmpty());
    }

    // The verified entries behind a day row add up to its in and out; the
    // unverified one of the same day is not listed; moving past the end warns.
    void entriesBehindDayRow()
    {
        AddEntry("R1", "001", QDate(2026, 3, 2), 100.25, 0);
        AddEntry("R2", "001", QDate(2026, 3, 2), 0, 40.1);
        AddEntry("R3", "001", QDate(2026, 3, 2), 999, 0);   // stays unverified
        AddEntry("R4", "001", QDate(2026, 3, 5), 1, 0);
        for (const char *r : {"R1", "R2", "R4"})
            Verified(QLatin1String(r));
        Script s;
        ShowAll(s);
        TIntoOutMoneyAccountForm w;
        w.show();
        s.on("SelectShowIntoOutMoneyAccountForm", [this](QDialog *d) {
            auto *list = static_cast<TSelectShowIntoOutMoneyAccountForm *>(d);
            QCOMPARE(list->windowTitle(), QStringLiteral("单位收支明细记录窗口"));
            QCOMPARE(list->Label24->text(), QStringLiteral("现金  2026-03-02"));
            QCOMPARE(Listed(list->Query, {"MONEY_ID", "MONEY_SUM_NUMBER"}),
                     (QStringList{"R1 100.25", "R2 -40.1"}));
            QCOMPARE(list->DBGrid->FooterText("MONEY_INTO_NUMBER"), QStringLiteral("100.25"));
            QCOMPARE(list->DBGrid->FooterText("MONEY_OUT_NUMBER"), QStringLiteral("40.10"));
            Click(d, "button1_next");
            QCOMPARE(Listed(list->Query, {"MONEY_ID"}), QStringList{"R4"});
            Click(d, "button1_next");
            QCOMPARE(m_sink->last(), QStringLiteral("已到最后一个记录"));
            Click(d, "button1_first");
            Click(d, "button1_prior");
            QCOMPARE(m_sink->last(), QStringLiteral("已到第一个记录"));
            QCOMPARE(Listed(list->Query, {"MONEY_ID"}), (QStringList{"R1", "R2"}));
            Click(d, "button1_last");
            Click(d, "button_close");
        });
        w.SpeedButton1->click();
        QVERIFY(s.unscripted().isEmpty());
        QCOMPARE(w.Query->text("MONEY_DAY_DATE"), QStringLiteral("2026-03-05"));
    }

    // A day row edited in its editor: the closing balance follows every
    // amount typed and is stored as prior + in − out.
    void editedRowKeepsClosing()
    {
        AddEntry("R1", "001", QDate(2026, 3, 2), 100, 0);
        Verified("R1");
        Script s;
        ShowAll(s);
        TIntoOutMoneyAccountForm w;
        w.show();
        s.on("EditIntoOutMoneyDayForm", [](QDialog *d) {
            auto *e = static_cast<TEditIntoOutMoneyDayForm *>(d);
            (void)QTest::qWaitFor([e] { return e->EditDataSet->isEditing(); }, 2000);
            QCOMPARE(e->windowTitle(), QStringLiteral("资金账号日结账录入编辑窗口"));
            QCOMPARE(e->Label24->text(), QStringLiteral("现金"));
            Type(e->OrbDBEdit3, "20.5");
            Type(e->OrbDBEdit10, "100.");
            QCOMPARE(e->OrbDBEdit10->text(), QStringLiteral("100."));
            QCOMPARE(e->OrbDBEdit2->text(), QStringLiteral("120.50"));   // read-only: money
            Type(e->OrbDBEdit1, "0.75");
            QCOMPARE(e->OrbDBEdit2->text(), QStringLiteral("119.75"));
            QTest::keyClick(e, Qt::Key_F8);
            QCOMPARE(e->EditDataSet->state(), DataSetState::Browse);
            Click(d, "button_close");
        });
        QTest::keyClick(&w, Qt::Key_F6);
        QVERIFY(s.unscripted().isEmpty());
        QCOMPARE(OrbTest::DayRows(), QStringList{"2026-03-02 20.5 100 0.75 119.75 未审核"});
    }

    // A day row's status is its day's close: the ledger window leaves it to
    // closing the day, and a day on or before a closed one takes no new row.
    void dayRowStatusIsTheClose()
    {
        AddEntry("R1", "001", QDate(2026, 3, 2), 100, 0);
        AddEntry("R2", "001", QDate(2026, 3, 9), 5, 0);
        Verified("R1");
        Verified("R2");
        QVERIFY(ExecSql("UPDATE ORB_MONEY_DAY_TABLE SET STATUS = '已审核' "
                        "WHERE MONEY_DAY_DATE = '03/02/2026'"));
        const QStringList before = OrbTest::DayRows();
        Script s;
        ShowAll(s);
        TIntoOutMoneyAccountForm w;
        w.show();
        w.OrbTreeView->setCurrentItem(Node(w.OrbTreeView, "001"));
        w.Query->Last();
        s.on("SetStatusForm", [](QDialog *d) { Click(d, "button_ok"); });
        m_sink->clear();
        w.button_check->click();
        QCOMPARE(m_sink->texts(),
                 QStringList{"日台账记录审核就是日结，请在日结窗口日结或反日结"});
        s.on("EditIntoOutMoneyDayForm", [](QDialog *d) {
            auto *e = static_cast<TEditIntoOutMoneyDayForm *>(d);
            (void)QTest::qWaitFor([e] { return e->EditDataSet->isEditing(); }, 2000);
            e->EditDataSet->setText("MONEY_DAY_DATE", "2026-03-01");
            QTest::keyClick(e, Qt::Key_F8);
            QCOMPARE(e->EditDataSet->state(), DataSetState::Insert);
            Click(d, "button_cancel");
            Click(d, "button_close");
        });
        m_sink->clear();
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(m_sink->texts(),
                 QStringList{"台账日期2026-03-01该日已日结，不能修改台账记录"
                             "（资金账号“现金”已日结至2026-03-02）"});
        QCOMPARE(OrbTest::DayRows(), before);
    }

    // Adding under the root asks for the account: none chosen cancels the
    // add; a second row for the same account and day is refused.
    void addDayRow()
    {
        AddEntry("R1", "001", QDate(2026, 3, 15), 100, 0);
        Verified("R1");
        Script s;
        ShowAll(s);
        TIntoOutMoneyAccountForm w;
        w.show();
        s.on("SelectMoneyAccountRootForm", [](QDialog *d) { d->reject(); });
        s.on("EditIntoOutMoneyDayForm", [this](QDialog *d) {
            auto *e = static_cast<TEditIntoOutMoneyDayForm *>(d);
            (void)QTest::qWaitFor([this] { return !m_sink->texts().isEmpty(); }, 2000);
            QCOMPARE(m_sink->last(), QStringLiteral("必须选择一个资金账号"));
            QCOMPARE(e->EditDataSet->state(), DataSetState::Browse);
            Click(d, "button_close");
        });
        QTest::keyClick(&w, Qt::Key_F5);

        s.on("SelectMoneyAccountRootForm", [](QDialog *d) {
            auto *tree = Child<TOrbTreeView>(d, "OrbTreeView");
            tree->setCurrentItem(Node(tree, "001"));
            Click(d, "Button_ok");
        });
        s.on("EditIntoOutMoneyDayForm", [this](QDialog *d) {
            auto *e = static_cast<TEditIntoOutMoneyDayForm *>(d);
            (void)QTest::qWaitFor([e] { return e->EditDataSet->isEditing(); }, 2000);
            QCOMPARE(e->OrbDBComboEdit1->text(), QStringLiteral("2026-03-15"));
            QCOMPARE(e->Label24->text(), QStringLiteral("现金"));
            QTest::keyClick(e, Qt::Key_F8);
            QCOMPARE(m_sink->last(),
                     QStringLiteral("有该资金账号该日的日台账记录,日台账日期记录重复"));
            Click(d, "button_cancel");
            Click(d, "button_close");
        });
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(s.unscripted(), QStringList());
        QCOMPARE(OrbTest::DayRows().size(), 1);
    }

    // The month editor's picker writes the label; verifying a month row in
    // the window closes it for postings.
    void monthEditorAndVerify()
    {
        AddEntry("R1", "001", QDate(2026, 3, 2), 100, 0);
        Verified("R1");
        Script s;
        ShowAll(s);
        TIntoOutMoneyAccountForm w;
        w.show();
        w.OrbTreeView->setCurrentItem(Node(w.OrbTreeView, "001"));
        w.RadioButton4->click();
        s.on("EditIntoOutMoneyMonthForm", [&s](QDialog *d) {
            auto *e = static_cast<TEditIntoOutMoneyMonthForm *>(d);
            (void)QTest::qWaitFor([e] { return e->EditDataSet->isEditing(); }, 2000);
            QCOMPARE(e->OrbDBComboEdit8->text(), QStringLiteral("2026年03月"));
            s.on("SelectMonthForm", [](QDialog *m) {
                QCOMPARE(Child<QLineEdit>(m, "YearEdit")->text(), QStringLiteral("2026"));
                Type(Child<QLineEdit>(m, "MonthEdit"), "05");
                Click(m, "Button_ok");
            });
            e->OrbDBComboEdit8->ButtonClick();
            QCOMPARE(e->OrbDBComboEdit8->text(), QStringLiteral("2026年05月"));
            Type(e->OrbDBEdit3, "100");
            QTest::keyClick(e, Qt::Key_F8);
            QCOMPARE(e->EditDataSet->state(), DataSetState::Browse);
            Click(d, "button_close");
        });
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(OrbTest::MonthRows().last(),
                 QStringLiteral("2026年05月   100 0 0 100 未审核"));

        w.QyMonth->First();
        s.on("SetStatusForm", [](QDialog *d) { Click(d, "button_ok"); });
        w.button_check->click();
        QCOMPARE(OrbTest::MonthRows().first().section(' ', -1), QStringLiteral("已审核"));
        AddEntry("R2", "001", QDate(2026, 3, 9), 5, 0);
        QCOMPARE(int(VerifyEntry("R2", kStatusVerified)), int(VerifyResult::Refused));

        // 设 置 writes the ledger closing day.
        s.on("SetAccountDateForm", [](QDialog *d) {
            Child<QComboBox>(d, "OrbComboBox1")->setCurrentIndex(27);
            Click(d, "Button_ok");
        });
        w.Button_Other->click();
        QCOMPARE(ReadSetting(QStringLiteral("GACCOUNT_DAY")), QStringLiteral("28"));
        QVERIFY(s.unscripted().isEmpty());
    }

    // At the root one row per top-level type with its subtree's totals, in
    // ORDER_ID order; unverified entries count; a leaf without entries
    // gives no row; the entries behind a row add up to it.
    void statisticsWindow()
    {
        AddEntry("R1", "001", QDate(2026, 3, 2), 100.1, 0, "001001");
        AddEntry("R2", "001", QDate(2026, 3, 3), 0.2, 0, "001002");
        AddEntry("R3", "002", QDate(2026, 3, 3), 5, 0, "001");
        AddEntry("R4", "002", QDate(2026, 3, 4), 0, 30.05, "002");
        Verified("R1");
        Script s;
        ShowAll(s);
        TMoneyIntoOutQueryForm w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("资金借贷数据统计报表窗口"));
        const QStringList cols{"MONEY_TYPE_NAME", "MONEY_INTO_NUMBER", "MONEY_OUT_NUMBER",
                               "MONEY_SUM_NUMBER"};
        QCOMPARE(Listed(w.Query, cols),
                 (QStringList{"收入 105.3 0 105.3", "支出 0 30.05 -30.05", "往来 0 0 0"}));
        QCOMPARE(w.DBGrid1->FooterText("MONEY_SUM_NUMBER"), QStringLiteral("75.25"));
        QCOMPARE(w.InOutChart->BarCount(), 3);
        QCOMPARE(Rows("SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_SUM_TABLE"), QStringList{"0"});

        // The type's own entries first, then its children.
        w.OrbTreeView->setCurrentItem(Node(w.OrbTreeView, "001"));
        QCOMPARE(Listed(w.Query, cols),
                 (QStringList{"收入 5 0 5", "销售 100.1 0 100.1", "利息 0.2 0 0.2"}));
        QCOMPARE(w.DBGrid1->FooterText("MONEY_INTO_NUMBER"), QStringLiteral("105.30"));

        w.Query->First();
        s.on("SelectShowIntoOutMoneyDetailForm", [](QDialog *d) {
            auto *list = static_cast<TSelectShowIntoOutMoneyDetailForm *>(d);
            QCOMPARE(list->windowTitle(), QStringLiteral("资金借贷明细显示窗口"));
            QVERIFY(list->Label24->text().endsWith(QStringLiteral(" 并且 资金借贷科目 等于 收入")));
            // The own row's list holds the whole subtree.
            QCOMPARE(Listed(list->Query, {"MONEY_ID"}), (QStringList{"R1", "R2", "R3"}));
            Click(d, "button1_last");
            QCOMPARE(Listed(list->Query, {"MONEY_ID"}), QStringList{"R2"});
            Click(d, "button_close");
        });
        w.SpeedButton4->click();

        w.OrbTreeView->setCurrentItem(Node(w.OrbTreeView, "003"));
        QVERIFY(w.Query->IsEmpty());
        // An empty result prints all the same.
        s.on("SelectPrintTableForm", [](QDialog *d) { Click(d, "Button_Close"); });
        QTest::keyClick(&w, Qt::Key_F11);
        QVERIFY(s.unscripted().isEmpty());
    }

    // Ticked "打印图表" prints each window's chart as a page after its
    // listing, under the chart's title.
    void chartsPrintWithTheReport()
    {
        if (!OrbTest::HasPdfTools())
            QSKIP("pdftotext, pdfinfo or pdftoppm is not installed");
        InstallBuiltInTemplates();
        AddEntry("R1", "001", QDate(2026, 3, 2), 100, 0, "001001");
        AddEntry("R2", "002", QDate(2026, 3, 3), 0, 40, "002");
        AddEntry("R3", "001", QDate(2026, 4, 1), 25, 0, "001002");
        for (const char *r : {"R1", "R2", "R3"})
            Verified(QLatin1String(r));
        struct Case {
            QWidget *window;
            QString title;
        };
        Script s;
        ShowAll(s);
        ShowAll(s);
        TIntoOutMoneyAccountForm ledger;
        ledger.show();
        TMoneyIntoOutQueryForm statistics;
        statistics.show();
        for (const Case &c : {Case{&ledger, QStringLiteral("资金账号日台账结存图")},
                              Case{&statistics, QStringLiteral("资金借贷数据统计图")}}) {
            const QString pdf = m_db->dir() + QStringLiteral("/chart.pdf");
            QFile::remove(pdf);
            PreviewWithChart(s, pdf);
            QTest::keyClick(c.window, Qt::Key_F11);
            QCOMPARE(OrbTest::PdfPageCount(pdf), 2);
            QVERIFY2(OrbTest::PdfText(pdf, 2).contains(c.title), qPrintable(c.title));
            // Axes, labels and series: the page's titles alone ink about
            // 0.005 of it, the ledger's chart 0.012, the statistics' 0.05.
            const double ink = OrbTest::InkShare(OrbTest::PdfPageImage(pdf, 2));
            QVERIFY2(ink > 0.008, qPrintable(QString::number(ink)));
        }
        QCOMPARE(m_sink->texts(), QStringList());
        QVERIFY(s.unscripted().isEmpty());
    }

    // A find condition restricts the totals: verified entries only.
    void statisticsUnderCondition()
    {
        AddEntry("R1", "001", QDate(2026, 3, 2), 100.1, 0, "001001");
        AddEntry("R2", "001", QDate(2026, 3, 3), 7, 0, "001001");
        Verified("R1");
        const auto rows = ComputeMoneyStatistics("G001", "(STATUS = '已审核')");
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].into, Cents(10010));
        QCOMPARE(rows[1].into, Cents(0));
        QCOMPARE(ComputeMoneyStatistics("G001", {})[0].into, Cents(10710));
        QCOMPARE(ComputeMoneyStatistics("001001", {}).size(), 1);
        QVERIFY(ComputeMoneyStatistics("001002", {}).isEmpty());
    }

    // Each type's entries count in the child they lie under, grandchildren
    // included, and the type's own entries in its own row.
    void statisticsAddEachTypeIntoItsChild()
    {
        AddType("001001001", "001001", "门市", 1);
        const QDate day(2026, 3, 2);
        AddEntry("R1", "001", day, 100.10, 0, "001001001");
        AddEntry("R2", "002", day, 0.90, 0, "001001");
        AddEntry("R3", "001", day, 5, 0, "001");
        AddEntry("R4", "002", day, 0, 3, "001002");
        AddEntry("R5", "001", day, 0, 2, "002");
        const auto text = [](const QList<MoneySumRow> &rows) {
            QStringList out;
            for (const MoneySumRow &r : rows)
                out << r.typeId + ' ' + r.typeName + ' ' + CentsText(r.into) + ' '
                           + CentsText(r.out);
            return out;
        };
        QCOMPARE(text(ComputeMoneyStatistics("001", {})),
                 (QStringList{"001 收入 5.00 0.00", "001001 销售 101.00 0.00",
                              "001002 利息 0.00 3.00"}));
        QCOMPARE(text(ComputeMoneyStatistics("G001", {})),
                 (QStringList{"001 收入 106.00 3.00", "002 支出 0.00 2.00",
                              "003 往来 0.00 0.00"}));
    }

private:
    SqlEngine m_engine;
    std::unique_ptr<OrbTest::TestDatabase> m_db;
    std::unique_ptr<RecordingMessageSink> m_sink;
};

ORB_TEST_BOTH_ENGINES(TestLedgerWindows)
#include "tst_LedgerWindows.moc"
