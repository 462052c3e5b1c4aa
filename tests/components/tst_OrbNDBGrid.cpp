// The list grids on both engines: captions and footers from the fields data
// (sums and counts by SQL, right on a list that is not fully read), the
// per-user saved column layout, row painting, TOrbDBGrid cells.
#include "common/TestDb.h"
#include "components/OrbDBGrid.h"
#include "components/OrbDataSource.h"
#include "components/OrbNDBGrid.h"
#include "components/OrbQueryModel.h"
#include "components/OrbQueryUnit.h"
#include "rights/WidgetTag.h"
#include "data/MoneyText.h"
#include "data/OrbFun.h"
#include "data/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

using namespace Orb;

namespace {

// Name of the table that holds each user's saved column layout. Every window below stores into it,
// and the helpers below read it back to check what was saved.
const QString kLayout = QStringLiteral("SYS_MONEY_INTO_OUT_TABLE");

// Rows 1..count; `into` is the SQL of row i's amount in.
void AddRows(int count, const QString &into = QStringLiteral("i * 0.5"))
{
    // The connection is looked up by name, so rows land in the database the current test's
    // TestDatabase opened in init().
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("OrbCashierDataBase")));
    // A recursive CTE yields i = 1..count in one statement. Row i gets record id 100000+i,
    // MONEY_ID i, amount out 1 and note "备注 i", so row 3 is "100003", "3", 1.5 in with the default
    // expression, and "备注 3".
    const QString sql = QStringLiteral(
        "INSERT INTO ORB_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,MONEY_ID,MONEY_TYPE_ID,"
        "MONEY_ACCOUNT_ID,MONEY_DATE,MONEY_INTO_NUMBER,MONEY_OUT_NUMBER,MONEY_TEXT_NOTE,STATUS) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT CAST(100000 + i AS VARCHAR(16)),CAST(i AS VARCHAR(16)),'001','001','2009-01-05',"
        "%2,1,'备注 ' || CAST(i AS VARCHAR(16)),'未审核' FROM n").arg(count).arg(into);
    // On failure QVERIFY2 returns from this helper only. The test is marked failed, but the
    // calling slot keeps running.
    QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
}

// Returns the stored FIELD_WIDTH of one user's field, or -1 when that user has no row for the
// field. This lets callers tell "row removed" apart from a stored width.
int SavedWidth(const QString &user, const QString &field)
{
    const QString t = GetSqlText("SELECT FIELD_WIDTH FROM SYS_MONEY_INTO_OUT_TABLE WHERE USE_ID = "
                                 + QuotedStr(user) + " AND FIELD_NAME = " + QuotedStr(field));
    return t.isEmpty() ? -1 : t.toInt();
}

// With an empty user it counts the saved layout rows of all users; otherwise it counts only that
// user's rows.
int SavedRows(const QString &user = QString())
{
    return int(GetSqlNumber("SELECT COUNT(*) FROM SYS_MONEY_INTO_OUT_TABLE"
                            + (user.isEmpty() ? QString()
                                              : " WHERE USE_ID = " + QuotedStr(user))));
}

// Builds one fields-data entry. DataKind defaults to "C", so only the date and amount columns need
// to pass a kind.
TFieldsData Entry(const QString &field, const QString &caption, const QString &sumKind = {},
                  const QString &kind = "C")
{
    TFieldsData e;
    e.FieldName = field;
    e.Caption = caption;
    e.SumKind = sumKind;
    e.DataKind = kind;
    return e;
}

// A list window as the business windows build it; closing saves the layout.
struct GridWindow {
    QWidget window;
    TOrbQuery query;
    TOrbDataSource *ds;
    TOrbNDBGrid *grid;

    // The same fd array is given to both the query and the grid. Edits made to the grid's copy
    // before open() are what the grid applies when the list opens. dbGrid selects the TOrbDBGrid
    // subclass, which is still reached through the TOrbNDBGrid pointer.
    explicit GridWindow(const QString &user, bool saveOrder = false, bool dbGrid = false)
    {
        query.setTableName("ORB_INTO_OUT_MONEY_TABLE");
        query.SQL = "SELECT MONEY_RECORD_ID,MONEY_ID,MONEY_DATE,MONEY_INTO_NUMBER,"
                    "MONEY_OUT_NUMBER,MONEY_TEXT_NOTE FROM ORB_INTO_OUT_MONEY_TABLE "
                    "ORDER BY MONEY_RECORD_ID";
        // In the SumKind slot, "@Count" and "@Sum" ask for a computed footer, while any other
        // text, such as 合计, is shown as a fixed footer.
        auto fd = MakeArray<TFieldsData>({
            Entry("MONEY_RECORD_ID", QStringLiteral("流水号"), "@Count"),
            Entry("MONEY_ID", QStringLiteral("编号"), QStringLiteral("合计")),
            Entry("MONEY_DATE", QStringLiteral("日期"), {}, "D"),
            Entry("MONEY_INTO_NUMBER", QStringLiteral("借方金额"), "@Sum", "N"),
            Entry("MONEY_OUT_NUMBER", QStringLiteral("贷方金额"), "@Sum", "N"),
            Entry("MONEY_TEXT_NOTE", QStringLiteral("备注")),
        });
        (*fd)[0].CountFormat = QStringLiteral("共0条");
        // CountFormat's 0 is where the row count appears in the footer, so three rows show 共3条.
        query.SetFieldsData(fd);
        ds = new TOrbDataSource(&window);
        ds->setDataSet(&query);
        // Both objects are children of window, so they are destroyed with it.
        grid = dbGrid ? new TOrbDBGrid(&window) : new TOrbNDBGrid(&window);
        grid->setObjectName("OrbNDBGrid1");
        grid->setDataSource(ds);
        grid->SetFieldsData(fd);
        // The layout is keyed by form name, user and table. A test that clears FormName turns off
        // storage for that window.
        grid->Layout.FormName = "MoneyIntoOutForm";
        grid->Layout.UserID = user;
        grid->Layout.LayoutTable = kLayout;
        grid->Layout.SaveOrder = saveOrder;
        grid->setGeometry(0, 0, 720, 260);
        window.resize(720, 260);
    }
    // The layout is applied and the footers are read during this open, so the grid must be fully
    // configured before it is called.
    void open()
    {
        query.OpenQuery();
        window.show();
    }
    // This saves the layout as the window's close would, but leaves the widget itself open.
    void close() { grid->SaveLayout(); }
};

} // namespace

class TestOrbNDBGrid : public QObject {
    Q_OBJECT
public:
    // The engine is kept so that init() can build a fresh database of the same kind for each test.
    explicit TestOrbNDBGrid(SqlEngine engine) : m_engine(engine) {}

private slots:
    void init()
    {
        // Each test gets a new database, and cleanup() drops it, so rows and saved layouts never
        // leak between tests.
        m_db = std::make_unique<OrbTest::TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        // These set the logon user and work date globals, giving every test the same session
        // state.
        LogonUserName = QStringLiteral("张三");
        WorkDate = "2009-01-15";
    }
    void cleanup() { m_db.reset(); }

    void captionsAndFooters()
    {
        AddRows(3);
        GridWindow w("01");
        w.open();
        QTableView *v = w.grid->view();
        QCOMPARE(v->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("借方金额"));
        // The amounts in are 0.5, 1.0 and 1.5, which sum to 3.00. The amount out is 1 on each of
        // the three rows, which also gives 3.00.
        QCOMPARE(w.grid->FooterText("MONEY_INTO_NUMBER"), QString("3.00"));
        QCOMPARE(w.grid->FooterText("MONEY_OUT_NUMBER"), QString("3.00"));
        QCOMPARE(w.grid->FooterText("MONEY_RECORD_ID"), QStringLiteral("共3条"));
        QCOMPARE(w.grid->FooterText("MONEY_ID"), QStringLiteral("合计"));
        QCOMPARE(w.grid->FooterText("MONEY_TEXT_NOTE"), QString());
        // Index 3 is MONEY_INTO_NUMBER, a kind "N" column, so its footer is right-aligned. Index 1
        // is a kind "C" column, so its footer is left-aligned.
        QCOMPARE(w.grid->footers()[3].alignment, Qt::Alignment(Qt::AlignRight));
        QCOMPARE(w.grid->footers()[1].alignment, Qt::Alignment(Qt::AlignLeft));
        // A deletion recomputes the footers.
        RecordingMessageSink sink;
        // NoDeleteAsk skips the confirmation, and the sink captures any message, so the deletion
        // runs without a dialog.
        w.query.NoDeleteAsk = true;
        w.query.Last();
        w.query.DeleteRecord();
        // Deleting the last row removes its 1.5, taking 3.00 to 1.50 and the count from 3 to 2.
        QCOMPARE(w.grid->FooterText("MONEY_INTO_NUMBER"), QString("1.50"));
        QCOMPARE(w.grid->FooterText("MONEY_RECORD_ID"), QStringLiteral("共2条"));
    }

    void entriesHideAndSizeColumns()
    {
        AddRows(2);
        GridWindow w("01");
        // At this point, index 1 is MONEY_ID, 2 is MONEY_DATE, 3 is MONEY_INTO_NUMBER and 5 is
        // MONEY_TEXT_NOTE. After removeAt(4), the old index 5 is no longer at 5.
        auto fd = w.grid->FieldsData();
        (*fd)[1].Width = -1;     // MONEY_ID removed
        (*fd)[2].Width = -2;     // MONEY_DATE hidden
        (*fd)[5].Visible = false;
        (*fd)[3].Width = 20;     // 20 characters
        fd->removeAt(4);         // MONEY_OUT_NUMBER has no entry
        // With no form name the grid neither reads nor writes saved widths, so only the entries
        // decide what is shown.
        w.grid->Layout.FormName.clear();
        w.open();
        QVERIFY(!w.grid->columnShown("MONEY_ID"));
        QVERIFY(!w.grid->columnShown("MONEY_DATE"));
        QVERIFY(!w.grid->columnShown("MONEY_TEXT_NOTE"));
        QVERIFY(!w.grid->columnShown("MONEY_OUT_NUMBER"));
        QVERIFY(w.grid->columnShown("MONEY_INTO_NUMBER"));
        const int digit = w.grid->view()->fontMetrics().horizontalAdvance(QLatin1Char('0'));
        // A width given in characters becomes that many widths of the digit 0 plus 8 pixels. For
        // example, 20 characters at 7 px per digit gives 148.
        QCOMPARE(w.grid->columnWidth("MONEY_INTO_NUMBER"), 20 * digit + 8);
        // Without a form name nothing is stored.
        w.grid->setColumnWidth("MONEY_INTO_NUMBER", 300);
        w.close();
        // The forced 300 is not written anywhere, because the form name is empty.
        QCOMPARE(SavedRows(), 0);
        // A second apply right after the first only clears the applied mark.
        QVERIFY(w.grid->Layout.Applied);
        w.grid->ApplyLayout();
        // ApplyLayout toggles the Applied mark when it is already set, rather than applying the
        // layout again.
        QVERIFY(!w.grid->Layout.Applied);
    }

    void footersAreRightWithoutReadingTheWholeList()
    {
        AddRows(5000);
        GridWindow w("01");
        w.open();
        // The open reads only part of the 5000 rows. Checking the count again after the footers
        // shows that computing them did not read the rest.
        QVERIFY(w.query.loadedCount() < 5000);
        QCOMPARE(w.grid->FooterText("MONEY_INTO_NUMBER"), QString("6,251,250.00"));
        QCOMPARE(w.grid->FooterText("MONEY_RECORD_ID"), QStringLiteral("共5000条"));
        QVERIFY(w.query.loadedCount() < 5000);
        // The sums the open read with its count serve that open only: after
        // a saved row the footers are read again.
        w.query.First();
        w.query.EditRecord();
        w.query.setText("MONEY_INTO_NUMBER", "1000.01");
        w.query.SaveRecord();
        // Row 1 held 0.5. The sum of i*0.5 over 1..5000 is 6,251,250.00, and replacing 0.5 with
        // 1000.01 adds 999.51, giving 6,252,249.51.
        QCOMPARE(w.grid->FooterText("MONEY_INTO_NUMBER"), QString("6,252,249.51"));
        w.grid->computeFooters();
        // A full recompute must agree with the value moved by the save, and the count is unchanged
        // because an edit adds no row.
        QCOMPARE(w.grid->FooterText("MONEY_INTO_NUMBER"), QString("6,252,249.51"));
        QCOMPARE(w.grid->FooterText("MONEY_RECORD_ID"), QStringLiteral("共5000条"));
    }

    // 3,000 amounts of 1,234,567.89: a binary sum is off in its sixth
    // decimal; the footer, read or not read in full, is the exact amount.
    void footerSumIsExactToTheCent()
    {
        AddRows(3000);
        // This sets every row to the same amount, so the exact total is 3000 × 1,234,567.89.
        QVERIFY(ExecSql("UPDATE ORB_INTO_OUT_MONEY_TABLE SET MONEY_INTO_NUMBER = 1234567.89"));
        GridWindow w("01");
        w.open();
        QVERIFY(w.query.loadedCount() < 3000);
        QCOMPARE(w.grid->FooterText("MONEY_INTO_NUMBER"), QString("3,703,703,670.00"));
        w.query.Last();
        // Last() reads the whole list. The recompute that follows then works from the loaded rows,
        // and must still give the exact amount.
        QVERIFY(w.query.allLoaded());
        w.grid->computeFooters();
        QCOMPARE(w.grid->FooterText("MONEY_INTO_NUMBER"), QString("3,703,703,670.00"));
    }

    // A saved row moves the footers by what it changed, without a count over
    // the whole selection: they stay exact and agree with the rows listed,
    // even a new row the list's condition would not select.
    void footersFollowSavedRows()
    {
        AddRows(3);
        GridWindow w("01");
        // The condition selects rows 2 and 3 only (1.0 and 1.5), because row 1's 0.5 is not
        // greater than 0.5.
        w.query.SQL = "SELECT MONEY_RECORD_ID,MONEY_ID,MONEY_DATE,MONEY_INTO_NUMBER,"
                      "MONEY_OUT_NUMBER,MONEY_TEXT_NOTE FROM ORB_INTO_OUT_MONEY_TABLE "
                      "WHERE MONEY_INTO_NUMBER > 0.5 ORDER BY MONEY_RECORD_ID";
        w.open();
        QCOMPARE(w.grid->FooterText("MONEY_INTO_NUMBER"), QString("2.50"));
        w.query.First();
        w.query.EditRecord();
        w.query.setText("MONEY_INTO_NUMBER", "0.1");
        w.query.SaveRecord();
        // Row 2 changes from 1.0 to 0.1: 2.50 − 1.0 + 0.1 = 1.60. The row stays listed and counted
        // even though 0.1 would no longer pass the WHERE clause.
        QCOMPARE(w.grid->FooterText("MONEY_INTO_NUMBER"), QString("1.60"));
        w.query.AppendRecord();
        w.query.setText("MONEY_RECORD_ID", "200001");
        w.query.setText("MONEY_ID", "X1");
        w.query.setText("MONEY_INTO_NUMBER", "0.2");
        w.query.setText("MONEY_OUT_NUMBER", "999999999999.99");
        w.query.SaveRecord();
        // The appended 0.2 takes 1.60 to 1.80, although 0.2 would fail the condition too.
        QCOMPARE(w.grid->FooterText("MONEY_INTO_NUMBER"), QString("1.80"));
        // The amount out is 1 + 1 + 999,999,999,999.99. This shows that a total past what a double
        // holds to the cent still comes out exact.
        QCOMPARE(w.grid->FooterText("MONEY_OUT_NUMBER"), QString("1,000,000,000,001.99"));
        QCOMPARE(w.grid->FooterText("MONEY_RECORD_ID"), QStringLiteral("共3条"));
        w.query.AppendRecord();
        w.query.CancelRecord();
        // A cancelled append saved nothing, so the footers must not move.
        QCOMPARE(w.grid->FooterText("MONEY_INTO_NUMBER"), QString("1.80"));
        RecordingMessageSink sink;
        w.query.NoDeleteAsk = true;
        w.query.First();
        w.query.DeleteRecord();
        // First() is now the edited row holding 0.1, so deleting it gives 1.80 − 0.1 = 1.70.
        QCOMPARE(w.grid->FooterText("MONEY_INTO_NUMBER"), QString("1.70"));
        QCOMPARE(w.grid->FooterText("MONEY_RECORD_ID"), QStringLiteral("共2条"));
    }

    // Totals past what a double holds to the cent (about 9×10^13), and past
    // 64 bits of cents (about 92,000 amounts of 999,999,999,999.99), are
    // summed exactly.
    void footersOfHugeTotals_data()
    {
        // Each case fills both columns with the given number of rows. The amount in is
        // 999,999,999,999.99 on every row, and the total is the expected footer text.
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("total");
        QTest::newRow("101 amounts") << 101 << QString("100,999,999,999,998.99");
        // 100003 × 999,999,999,999.99 = 100,003×10^12 − 1,000.03. This is beyond 64 bits of cents,
        // so only an exact sum gives this text.
        QTest::newRow("100003 amounts") << 100003 << QString("100,002,999,999,998,999.97");
    }

    void footersOfHugeTotals()
    {
        QFETCH(int, rows);
        QFETCH(QString, total);
        AddRows(rows, QStringLiteral("999999999999.99"));
        GridWindow w("01");
        w.open();
        QCOMPARE(w.grid->FooterText("MONEY_INTO_NUMBER"), total);
        // The amount out is 1 on every row, so its footer must equal the row count formatted as
        // money.
        QCOMPARE(w.grid->FooterText("MONEY_OUT_NUMBER"), FormatMoney(Cents(rows) * 100));
        // The column widens to show the total whole.
        const QFontMetrics fm = w.grid->findChild<QWidget *>("footer")->fontMetrics();
        // The 6 pixels are the margin the footer text is allowed inside its column.
        QVERIFY(fm.horizontalAdvance(total) + 6
                <= w.grid->view()->columnWidth(w.grid->columnOf("MONEY_INTO_NUMBER")));
    }

    void gridIsDisabledWhileEditing()
    {
        AddRows(2);
        GridWindow w("01");
        w.open();
        w.query.EditRecord();
        // Editing a record disables the grid, so the current row cannot change mid-edit.
        QVERIFY(!w.grid->isEnabled());
        w.query.CancelRecord();
        QVERIFY(w.grid->isEnabled());
        // Widget tag 1 exempts the grid, and it stays enabled while its dataset is in edit state.
        SetWidgetTag(w.grid, 1);
        w.query.EditRecord();
        QVERIFY(w.grid->isEnabled());
        w.query.CancelRecord();
    }

    void twoUsersKeepTheirOwnWidths()
    {
        AddRows(2);
        // The apostrophe in O'2 checks that the user id is quoted both when the grid stores it and
        // when SavedWidth reads it.
        const QList<std::pair<QString, int>> users{{"01", 150}, {"O'2", 90}};
        for (const auto &[user, width] : users) {
            GridWindow w(user);
            w.open();
            w.grid->setColumnWidth("MONEY_TEXT_NOTE", width);
            w.close();
        }
        QCOMPARE(SavedWidth("01", "MONEY_TEXT_NOTE"), 150);
        QCOMPARE(SavedWidth("O'2", "MONEY_TEXT_NOTE"), 90);
        GridWindow a("01");
        a.open();
        // Each user's window reopens with that user's own width, not with whichever was saved
        // last.
        QCOMPARE(a.grid->columnWidth("MONEY_TEXT_NOTE"), 150);
        GridWindow b("O'2");
        b.open();
        QCOMPARE(b.grid->columnWidth("MONEY_TEXT_NOTE"), 90);
    }

    void narrowedColumnIsHiddenNextTime()
    {
        AddRows(2);
        {
            GridWindow w("01");
            w.open();
            // Both columns are made too narrow to show. They differ only in that MONEY_INTO_NUMBER
            // has a computed footer.
            w.grid->setColumnWidth("MONEY_TEXT_NOTE", 5);
            w.grid->setColumnWidth("MONEY_INTO_NUMBER", 5);
            w.close();
        }
        QCOMPARE(SavedWidth("01", "MONEY_TEXT_NOTE"), 5);
        GridWindow w("01");
        w.open();
        QVERIFY(!w.grid->columnShown("MONEY_TEXT_NOTE"));
        // Hiding the column on reopen also deletes its stored row, so SavedWidth falls back to -1.
        QCOMPARE(SavedWidth("01", "MONEY_TEXT_NOTE"), -1);    // its row is gone
        // A footer column stays, with width 0.
        QVERIFY(w.grid->columnShown("MONEY_INTO_NUMBER"));
        // A column with a computed footer is kept shown, with width 0, so its footer still has a
        // place.
        QCOMPARE(w.grid->columnWidth("MONEY_INTO_NUMBER"), 0);
        QVERIFY(w.grid->columnShown("MONEY_ID"));
    }

    void smallWideningIsNotSaved()
    {
        AddRows(2);
        {
            GridWindow w("01");
            w.open();
            w.grid->setColumnWidth("MONEY_TEXT_NOTE", 200);
            w.close();
        }
        {
            GridWindow w("01");
            w.open();
            // Three pixels is taken as less than a character's change, so the stored 200 is left
            // as it was.
            w.grid->setColumnWidth("MONEY_TEXT_NOTE", 203);    // half a character
            w.close();
        }
        QCOMPARE(SavedWidth("01", "MONEY_TEXT_NOTE"), 200);
        {
            GridWindow w("01");
            w.open();
            w.grid->setColumnWidth("MONEY_TEXT_NOTE", 213);    // two characters
            w.close();
        }
        // A 13-pixel change is over the threshold, so the new width replaces the old.
        QCOMPARE(SavedWidth("01", "MONEY_TEXT_NOTE"), 213);
    }

    void restoreDefaultLayout()
    {
        AddRows(2);
        {
            GridWindow w("01");
            w.open();
            w.grid->setColumnWidth("MONEY_TEXT_NOTE", 150);
            w.close();
        }
        QVERIFY(SavedRows("01") > 0);
        GridWindow w("01");
        w.open();
        RecordingMessageSink sink;
        sink.answers = {false};
        // Answering no leaves the saved rows untouched and makes the call return false.
        QVERIFY(!w.grid->RestoreDefaultLayout());
        QVERIFY(SavedRows("01") > 0);
        sink.answers = {true};
        QVERIFY(w.grid->RestoreDefaultLayout());
        // The question is asked once per call, and only the accepted call adds the notice to
        // reopen the window.
        QCOMPARE(sink.texts(), QStringList({QStringLiteral("是否恢复默认显示设置 ?"),
                                            QStringLiteral("是否恢复默认显示设置 ?"),
                                            QStringLiteral("请关闭窗口后再重新打开")}));
        QCOMPARE(SavedRows("01"), 0);
        w.grid->setColumnWidth("MONEY_TEXT_NOTE", 300);
        w.close();
        // After a restore, the close in the same window writes nothing back. Without this, the 300
        // would undo the restore at once.
        QCOMPARE(SavedRows("01"), 0);      // nothing written back
        GridWindow again("01");
        again.open();
        // The reopened window uses the defaults, because no row holds 300.
        QVERIFY(again.grid->columnWidth("MONEY_TEXT_NOTE") != 300);
    }

    void clearLayoutForAllUsers()
    {
        AddRows(2);
        for (const QString user : {"01", "02"}) {
            GridWindow w(user);
            w.open();
            w.grid->setColumnWidth("MONEY_TEXT_NOTE", 150);
            w.close();
        }
        QVERIFY(SavedRows("02") > 0);
        GridWindow w("01");
        w.open();
        RecordingMessageSink sink;
        // Clearing the layout for all users asks nothing and shows no message, and it removes
        // every user's rows, not just user 01's.
        QVERIFY(w.grid->ClearLayoutForAll());
        QVERIFY(sink.entries.isEmpty());
        QCOMPARE(SavedRows(), 0);
        w.close();
        QCOMPARE(SavedRows(), 0);
        // Dropping a column's saved row still returns true when there is nothing left to drop.
        QVERIFY(w.grid->DropSavedColumn("MONEY_ID"));
    }

    void layoutTableFailuresAreIgnored()
    {
        AddRows(2);
        GridWindow w("01");
        // Reads and writes against a missing table fail inside the grid. The window then opens
        // with the widths from its fields data.
        w.grid->Layout.LayoutTable = "SYS_NO_SUCH_LAYOUT_TABLE";
        w.open();                                         // the window's defaults
        QVERIFY(w.grid->columnShown("MONEY_TEXT_NOTE"));
        w.grid->setColumnWidth("MONEY_TEXT_NOTE", 150);
        RecordingMessageSink sink;
        bool thrown = false;
        try {
            w.close();      // runs inside the window's close: nothing may escape
        } catch (...) {
            thrown = true;
        }
        // SaveLayout runs during a window's close, so a failed write must neither throw nor show a
        // message.
        QVERIFY(!thrown);
        QVERIFY(sink.entries.isEmpty());
    }

    void savedOrder()
    {
        AddRows(2);
        {
            GridWindow w("01", true);
            w.open();
            // Moving the note to visual position 0 with SaveOrder set is what causes FIELD_ORDER
            // to be written.
            w.grid->moveColumn("MONEY_TEXT_NOTE", 0);
            w.close();
        }
        // FIELD_ORDER stores the visual position, so the note's row reads "0".
        QCOMPARE(GetSqlText("SELECT FIELD_ORDER FROM SYS_MONEY_INTO_OUT_TABLE WHERE FIELD_NAME = "
                            "'MONEY_TEXT_NOTE'"),
                 QString("0"));
        GridWindow w("01", true);
        w.open();
        QHeaderView *h = w.grid->view()->horizontalHeader();
        // On reopen the saved order is applied to the header: visual 0 is the note and visual 1 is
        // the record id, which was pushed one place right.
        QCOMPARE(h->logicalIndex(0), w.grid->columnOf("MONEY_TEXT_NOTE"));
        QCOMPARE(h->logicalIndex(1), w.grid->columnOf("MONEY_RECORD_ID"));
    }

    void rowPaintingAndScreenshot()
    {
        AddRows(12);
        GridWindow w("01");
        w.grid->OnApplyCellAttr = [](TOrbNDBGrid *, int, TCellAttr &a) {
            // Row index 1, the second row, is odd, so it gets the light background unless it is
            // selected.
            if (a.row % 2 == 1 && !a.selected)
                a.background = QColor(0xF8, 0xF7, 0xC7);
            if (a.field == "MONEY_INTO_NUMBER")
                a.foreground = Qt::darkBlue;
        };
        w.open();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        const QImage shot = w.window.grab().toImage();
        QVERIFY(!shot.isNull());
        // The painted second row carries the window's colour.
        QTableView *v = w.grid->view();
        // Column 5 is the note column. The sample point is 3 pixels inside the cell's top-right
        // corner, where left-aligned text does not reach, so the pixel shows the background.
        const QRect cell = v->visualRect(v->model()->index(1, 5));
        const QPoint p =
            v->viewport()->mapTo(&w.window, cell.topLeft() + QPoint(cell.width() - 3, 3));
        QCOMPARE(shot.pixelColor(p), QColor(0xF8, 0xF7, 0xC7));
        // The screenshot is written only when ORB_SHOT_DIR is set. Otherwise the test just checks
        // the pixel.
        const QString dir = qEnvironmentVariable("ORB_SHOT_DIR");
        if (!dir.isEmpty())
            shot.save(QDir(dir).filePath("grid_footers.png"));
    }

    void dbGridCellsAndPopup()
    {
        AddRows(4);
        QVERIFY(ExecSql("UPDATE ORB_INTO_OUT_MONEY_TABLE SET MONEY_INTO_NUMBER = -12.3 WHERE "
                        "MONEY_ID = '2'"));
        GridWindow w("01", false, true);
        auto *g = static_cast<TOrbDBGrid *>(w.grid);
        // Only MONEY_INTO_NUMBER is set up as an amount column, with 10 boxes.
        g->AmountColumns = {TAmountColumn{"MONEY_INTO_NUMBER", true, 10}};
        w.open();
        w.grid->setColumnWidth("MONEY_INTO_NUMBER", 130);
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        const QString dir = qEnvironmentVariable("ORB_SHOT_DIR");
        if (!dir.isEmpty())
            w.window.grab().save(QDir(dir).filePath("dbgrid_ledger.png"));
        // The lookup ignores case, and a field with no amount entry gives null.
        QCOMPARE(g->amountColumn("money_into_number")->Boxes, 10);
        QVERIFY(!g->amountColumn("MONEY_OUT_NUMBER"));

        // A memo column opens the shared pop-up bound to the same field.
        const int note = g->columnOf("MONEY_TEXT_NOTE");
        // The field is changed to Memo after open, so that PopupCell treats the note column as a
        // memo.
        w.query.fields()[note].type = FieldType::Memo;
        g->PopupCell(note);
        TFormMemo *memo = TFormMemo::instance();
        QVERIFY(memo->isVisible());
        QCOMPARE(memo->windowTitle(), QStringLiteral("备注"));
        // The pop-up takes the column caption as its title and the current row's text. The current
        // row is the first one, whose note is "备注 1".
        QCOMPARE(memo->memo()->toPlainText(), QStringLiteral("备注 1"));
        QVERIFY(!memo->memo()->isReadOnly());
        w.query.EditRecord();
        memo->memo()->setPlainText(QStringLiteral("改过的备注"));
        // While the record is in edit state, typing in the pop-up writes straight into the bound
        // field.
        QCOMPARE(w.query.text("MONEY_TEXT_NOTE"), QStringLiteral("改过的备注"));
        w.query.CancelRecord();
        g->MemoEditable = false;
        g->PopupCell(note);
        // With MemoEditable off, the same shared pop-up opens read-only.
        QVERIFY(memo->memo()->isReadOnly());
        memo->close();
        g->PopupCell(g->columnOf("MONEY_ID"));     // not a memo: nothing opens
        QVERIFY(!memo->isVisible());
    }

private:
    // Given by the constructor, and used by init() to create each test's database.
    SqlEngine m_engine;
    std::unique_ptr<OrbTest::TestDatabase> m_db;
};

// The test class is run on both database engines, each with its own engine value.
ORB_TEST_BOTH_ENGINES(TestOrbNDBGrid)
#include "tst_OrbNDBGrid.moc"
