/*
 * Builds the money in/out statistics window: a type tree on the left, a grid of totals with a bar
 * chart beside it, and a button that opens the entries behind the grid. The constructor and
 * buildFields set up the in-memory query, the grid columns and the find dialog. FirstShow fills
 * the tree, asks for a find condition and runs the first Compute. Compute fills Query from
 * ComputeMoneyStatistics for m_code and m_find, then refreshes the footers and the chart, and tree
 * selections and FindClick run it again. m_suspended stays true until the first Compute, so a
 * selection made while the tree is being built does not compute before a condition exists.
 */
#include "cashier/MoneyIntoOutQueryForm.h"

#include "cashier/CashierPrint.h"
#include "cashier/CashierWindows.h"
#include "cashier/CodeTree.h"
#include "cashier/JournalSteps.h"
#include "cashier/MoneyCharts.h"
#include "cashier/MoneyFieldLayout.h"
#include "cashier/MoneyStatistics.h"
#include "cashier/MoneyTypes.h"
#include "cashier/SelectShowIntoOutMoneyForm.h"
#include "components/OrbDataSource.h"
#include "components/OrbNDBGrid.h"
#include "components/OrbQueryUnit.h"
#include "components/OrbTreeView.h"
#include "forms/OpenerRights.h"
#include "ui/DialogRunner.h"
#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "data/OrbFun.h"
#include "ui/OrbThread.h"
#include "data/Settings.h"
#include "forms/Orb3DLabel.h"
#include "forms/OrbFindForm.h"

#include <QBoxLayout>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>

namespace Orb {

namespace {

// Prefix of the find label, used here only for the caption shown when the first find is cancelled.
const QString kFindTitle = QStringLiteral("查找条件：");

} // namespace

// m_code starts at the root, so a Compute before any selection covers every top-level type.
TMoneyIntoOutQueryForm::TMoneyIntoOutQueryForm(QWidget *owner)
    : TOrbDForm(owner), m_code(kTreeRoot)
{
    setObjectName(QStringLiteral("MoneyIntoOutQueryForm"));
    setWindowTitle(QStringLiteral("资金借贷数据统计报表窗口"));
    ComposeName = QStringLiteral("出纳记账管理");
    ProgramName = QStringLiteral("资金借贷数据统计报表");
    FitToMainWindow(this, owner);
    buildControls();

    // The rows live in memory only: the table gives their layout and stays empty.
    Query->setTableName(QStringLiteral("ORB_INTO_OUT_MONEY_SUM_TABLE"));
    Query->SQL = QStringLiteral(
        "SELECT S.MONEY_TYPE_ID,T.MONEY_TYPE_NAME,S.MONEY_INTO_NUMBER,S.MONEY_OUT_NUMBER,"
        "S.MONEY_SUM_NUMBER FROM ORB_INTO_OUT_MONEY_SUM_TABLE S LEFT JOIN "
        "ORB_MONEY_INTO_OUT_TYPE_TABLE T ON T.MONEY_TYPE_ID = S.MONEY_TYPE_ID");
    DBGrid1->setDataSource(DS);
    DBGrid1->Layout.FormName = QStringLiteral("MoneyIntoOutQueryForm");
    DBGrid1->Layout.LayoutTable = QStringLiteral("SYS_MONEY_INTO_OUT_QUERY_TABLE");
    // A right click on the grid puts back its default column layout, run through Guarded like the
    // form's other handlers.
    connect(DBGrid1, &TOrbNDBGrid::rightButtonPressed, this, [this] {
        Guarded([this] { DBGrid1->RestoreDefaultLayout(); }, this);
    });

    OrbThread = new TOrbThread(this);
    OrbThread->setObjectName(QStringLiteral("OrbThread"));
    OrbThread->Caption = QStringLiteral("正在统计......");
    OrbThread->Kind = crFind;

    // The lambda reads m_findFields only when the dialog asks for it, so it sees the list that
    // buildFields fills after this line.
    FindFormDialog = MakeJournalFindDialog(this, this, [this] { return m_findFields; });
    SeedMoneyFields();
    buildFields();
    PrepareMoneyTypeTree(OrbTreeView, QStringLiteral("借贷科目"));
    // Every tree change goes through nodeSelected, which keeps m_code current and recomputes once
    // m_suspended is cleared.
    OrbTreeView->OnChange = [this](TOrbTreeView *, QTreeWidgetItem *node) {
        Guarded([this, node] { nodeSelected(node); }, this);
    };
}

void TMoneyIntoOutQueryForm::buildControls()
{
    // The rows are computed, not edited, so the editing buttons are hidden and only the record
    // navigation buttons stay.
    for (QToolButton *b : {button_add, button_edit, button_delete, button_save, button_cancel,
                           button_check})
        b->hide();
    for (QToolButton *b : {button_First, button_Prior, button_next, button_Last})
        b->show();
    OrbTreeView = MakeCodeTreeView(Panel1, 180);
    Orb3DLabel1 = MakeFindLabel(Panel1);
    DBGrid1 = new TOrbNDBGrid(Panel1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    InOutChart = new TInOutChart(Panel1);
    InOutChart->setObjectName(QStringLiteral("InOutChart"));
    InOutChart->setMinimumWidth(420);
    SpeedButton4 = new QToolButton(Panel1);
    SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    SpeedButton4->setText(QStringLiteral("资金借贷明细资料"));
    connect(SpeedButton4, &QToolButton::clicked, this,
            [this] { Guarded([this] { showEntries(); }, this); });
    auto *split = new QSplitter(Qt::Horizontal, Panel1);
    split->addWidget(DBGrid1);
    split->addWidget(InOutChart);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    auto *button = new QHBoxLayout;
    button->addStretch();
    button->addWidget(SpeedButton4);
    button->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(Orb3DLabel1);
    right->addWidget(split, 1);
    right->addLayout(button);
    auto *whole = new QHBoxLayout(Panel1);
    whole->setContentsMargins(2, 2, 2, 2);
    whole->addWidget(OrbTreeView);
    whole->addLayout(right, 1);
}

// The find dialog offers the journal's columns; the grid shows five of them.
void TMoneyIntoOutQueryForm::buildFields()
{
    const QList<MoneyFieldRow> rows = ReadMoneyFields();
    const JournalLayout journal = BuildJournalLayout(rows, FinanceFormat);
    m_findFields = journal.findFields;
    FindFormDialog->SetFieldsData(m_findFields);

    // These are default captions. They are replaced by the captions of the journal's own
    // MONEY_INTO_NUMBER and MONEY_OUT_NUMBER field rows when those exist, and the last matching
    // row wins.
    QString intoCaption = QStringLiteral("借入金额");
    QString outCaption = QStringLiteral("贷出金额");
    int outWidth = 0;
    for (const MoneyFieldRow &r : rows) {
        if (r.name == QLatin1String("MONEY_INTO_NUMBER"))
            intoCaption = r.caption;
        if (r.name == QLatin1String("MONEY_OUT_NUMBER")) {
            outCaption = r.caption;
            outWidth = r.displayWidth;
        }
    }
    auto column = [](const char *field, const QString &caption, const char *kind,
                     const char *footer, int width) {
        TFieldsData f;
        f.FieldName = QLatin1String(field);
        f.Caption = caption;
        f.DataKind = QLatin1String(kind);
        f.SumKind = QString::fromUtf8(footer);
        f.Width = width;
        return f;
    };
    // In finance format the balance column is 21 wide; otherwise it borrows the display width of
    // the out column. The in and out columns get 21 or 0.
    const int amountWidth = FinanceFormat ? 21 : outWidth;
    // The type id is kept in the query but hidden, which also keeps it out of m_printFields.
    TFieldsData id = column("MONEY_TYPE_ID", QString(), "C", "", 0);
    id.Visible = false;
    const QList<TFieldsData> shown{
        column("MONEY_TYPE_NAME", QStringLiteral("借贷科目"), "C", "合计", 0),
        column("MONEY_INTO_NUMBER", intoCaption, "N", "@Sum", FinanceFormat ? 21 : 0),
        column("MONEY_OUT_NUMBER", outCaption, "N", "@Sum", FinanceFormat ? 21 : 0),
        column("MONEY_SUM_NUMBER", QStringLiteral("资金余额"), "N", "@Sum", amountWidth), id};
    Query->SetFieldsData(MakeArray(shown));
    DBGrid1->SetFieldsData(MakeArray(shown));
    // Only visible columns are printed or exported, so four of the five columns here go to
    // m_printFields.
    m_printFields.clear();
    for (const TFieldsData &f : shown)
        if (f.Visible)
            m_printFields << TExcelFieldName{f.FieldName, f.Caption};
}

void TMoneyIntoOutQueryForm::FirstShow()
{
    TOrbDForm::FirstShow();
    DBGrid1->Layout.UserID = LogonUserID;
    // Selecting the root here happens while m_suspended is still true, so it only sets m_code to
    // the root and does not compute.
    if (QTreeWidgetItem *root = BuildMoneyTypeRoot(OrbTreeView)) {
        OrbTreeView->loadChildren(root);
        OrbTreeView->setCurrentItem(root);
    }
    // Each step is guarded separately, so a failing find step still lets Compute run with whatever
    // m_find holds.
    Guarded([this] { runFind(true); }, this);
    Guarded([this] { Compute(); }, this);
}

bool TMoneyIntoOutQueryForm::runFind(bool atShowing)
{
    QString label;
    // RunFind returns true when the user accepts a condition; it writes the condition into m_find
    // and its text into label.
    if (RunFind(FindFormDialog, this, m_find, label)) {
        Orb3DLabel1->setCaption(label);
    } else if (atShowing) {
        m_find = QStringLiteral("MONEY_RECORD_ID ='MONEY_RECORD_ID'");
        Orb3DLabel1->setCaption(kFindTitle + QStringLiteral("不显示资料"));
    } else {
        return false;
    }
    return true;
}

void TMoneyIntoOutQueryForm::Compute()
{
    // From here on, tree selections recompute.
    m_suspended = false;
    // Closing and reopening clears the in-memory rows of the previous run, since the table behind
    // the query stays empty.
    Query->CloseQuery();
    Query->OpenQuery();
    OrbThread->ShowBar1 = OrbThread->ShowBar2 = false;
    OrbThread->Start();
    // Stop ends the progress thread on every way out of Compute, including when
    // ComputeMoneyStatistics throws on a total out of range.
    struct Stop {
        TOrbThread *t;
        ~Stop() { t->Stop(); }
    } stop{OrbThread};
    const QList<MoneySumRow> rows =
        ComputeMoneyStatistics(m_code, m_find, [this](int position, int total) {
            OrbThread->ShowBar1 = true;
            OrbThread->SetMax1(total);
            OrbThread->SetPosition1(position);
        });
    QList<InOutBar> bars;
    for (const MoneySumRow &r : rows) {
        RefreshWorkDate();
        Query->LocalPost = true;
        Query->AppendRecord();
        Query->setText(QStringLiteral("MONEY_TYPE_ID"), r.typeId);
        Query->setText(QStringLiteral("MONEY_TYPE_NAME"), r.typeName);
        // Amounts arrive as integer cents and become doubles only for the grid. The balance is in
        // minus out, so 50000 cents in and 12000 out give 380.00.
        Query->setValue(QStringLiteral("MONEY_INTO_NUMBER"), CentsToDouble(r.into));
        Query->setValue(QStringLiteral("MONEY_OUT_NUMBER"), CentsToDouble(r.out));
        Query->setValue(QStringLiteral("MONEY_SUM_NUMBER"), CentsToDouble(r.sum()));
        Query->LocalPost = true;
        Query->SaveRecord();
        // The chart gets the cents unchanged, one bar pair per row, in the same order as the grid.
        bars << InOutBar{r.typeName, r.into, r.out};
    }
    // Returns to the first row before the footers sum the columns and the chart is drawn.
    Query->First();
    DBGrid1->computeFooters();
    InOutChart->SetBars(bars, QStringLiteral("借入与贷出"));
}

void TMoneyIntoOutQueryForm::nodeSelected(QTreeWidgetItem *node)
{
    // With no node the grid is emptied and the code falls back to the root, without computing.
    if (!node) {
        Query->CloseQuery();
        m_code = kTreeRoot;
        return;
    }
    // The root item has no parent and maps to the root code; any other item gives its own type
    // code.
    m_code = node->parent() ? OrbTreeView->NodeCode(node) : kTreeRoot;
    if (!m_suspended)
        Compute();
}

void TMoneyIntoOutQueryForm::FindClick()
{
    // A cancelled find keeps the old rows and condition.
    if (runFind(false))
        Compute();
}

void TMoneyIntoOutQueryForm::PrintClick()
{
    TPrintTableRequest r;
    r.Caption = QStringLiteral("设置资金借贷数据统计报表(报表模板)");
    r.GroupKey = QStringLiteral("MoneyIntoOutQueryForm");
    // Master and detail use the same printed field list over the same Query, under the names M and
    // D that DataSetPaths and the query map also use.
    r.MasterFields = PrintFieldsOf(m_printFields, QStringLiteral("D"), true);
    r.DetailFields = r.MasterFields;
    r.DataSetPaths = {QStringLiteral("M,MoneyIntoOutQueryForm.Query"),
                      QStringLiteral("D,MoneyIntoOutQueryForm.Query")};
    r.ExcelName = QStringLiteral("资金借贷数据统计报表");
    r.ExcelFields = m_printFields;
    // The report draws the chart by calling the form's chart painter into the area it reserves for
    // it.
    r.Chart = [this](QPainter &painter, const QRectF &area) { InOutChart->Paint(painter, area); };
    r.ChartTitle = QStringLiteral("资金借贷数据统计图");
    // The grid is disabled while printing walks Query, so its cursor cannot be moved meanwhile.
    DBGrid1->setEnabled(false);
    PrintQueries(r, {{QStringLiteral("M"), Query}, {QStringLiteral("D"), Query}}, Query, this);
    DBGrid1->setEnabled(true);
}

void TMoneyIntoOutQueryForm::showEntries()
{
    // There is nothing to list before a Compute or when no rows came back.
    if (!Query->Active() || Query->IsEmpty())
        return;
    // The button stays disabled while the modal list is open, so the list cannot be opened twice.
    SpeedButton4->setEnabled(false);
    TSelectShowIntoOutMoneyDetailForm list(this);
    GiveOpenerRights(&list, this);
    // The list gets this form's rows, printed columns, condition and label, so its entries follow
    // the same filter as these totals.
    list.Source = Query;
    list.SourcePrintFields = m_printFields;
    list.FindCondition = m_find;
    list.FindLabel = Orb3DLabel1->text();
    RunModal(&list);
    SpeedButton4->setEnabled(true);
}

} // namespace Orb
