/*
 * Lists, in a pop form, the journal entries behind the current row of the Source query, and steps
 * Source with four move buttons, reading the list again after each step. FirstShow builds the
 * column layout once and gives it to both the query and the grid before the first ReadList.
 * ReadList builds the statement from that layout's select part, the subclass's ListCondition and a
 * fixed date-then-id order. The account subclass filters verified entries by the row's account and
 * its day or date range. The detail subclass filters by the row's money-type subtree plus the
 * statistics' find condition. PrintList prints the list and Source together as master and detail.
 */
#include "cashier/SelectShowIntoOutMoneyForm.h"

#include "cashier/CashierPrint.h"
#include "cashier/LedgerValues.h"
#include "cashier/MoneyTypes.h"
#include "cashier/StatusColors.h"
#include "components/OrbDataSource.h"
#include "components/OrbNDBGrid.h"
#include "components/OrbQueryUnit.h"
#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "data/OrbFun.h"
#include "data/RunTime.h"
#include "forms/FormButtons.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace Orb {

namespace {

const QString kEntryOrder = QStringLiteral(" ORDER BY MONEY_DATE,MONEY_ID");

// The journal's layout with the balance column captioned 资金余额, as wide as
// the out column, and every print field of the master data set.
JournalLayout ListLayout()
{
    // The balance column takes the out column's width: 21 in finance format whatever the rows
    // hold, otherwise the MONEY_OUT_NUMBER row's display width, and 0 if there is no such row.
    const QList<MoneyFieldRow> rows = ReadMoneyFields();
    JournalLayout layout = BuildJournalLayout(rows, FinanceFormat);
    int outWidth = FinanceFormat ? 21 : 0;
    for (const MoneyFieldRow &r : rows)
        if (r.name == QLatin1String("MONEY_OUT_NUMBER") && !FinanceFormat)
            outWidth = r.displayWidth;
    for (TFieldsData &f : *layout.fields)
        if (f.FieldName == QLatin1String("MONEY_SUM_NUMBER")) {
            f.Caption = QStringLiteral("资金余额");
            f.Width = outWidth;
        }
    // Inserts the balance print field right after MONEY_OUT_NUMBER; the loop then reaches the
    // inserted entry at i+1 and passes over it, so each out field gets one balance field after it
    // and none is added when the out field is absent.
    for (int i = 0; i < layout.printFields.size(); ++i)
        if (layout.printFields[i].FieldName == QLatin1String("MONEY_OUT_NUMBER"))
            layout.printFields.insert(i + 1, {QStringLiteral("MONEY_SUM_NUMBER"),
                                              QStringLiteral("资金余额")});
    return layout;
}

QString DateText(const QVariant &value)
{
    // Month/day/year text for the SQL conditions; an invalid date gives an empty string, as
    // ShownDate below does for the caption.
    const QDate d = FieldDate(value);
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

QString ShownDate(const QVariant &value)
{
    const QDate d = FieldDate(value);
    return d.isValid() ? d.toString(kShortDateFormat) : QString();
}

} // namespace

TSelectShowIntoOutMoneyForm::TSelectShowIntoOutMoneyForm(QWidget *owner) : TOrbAppPopForm(owner)
{
    setFixedSize(900, 520);
    // All seven inherited action buttons are hidden, leaving the move buttons added below on the
    // bar.
    for (QPushButton *b : {button_cancel, button_save, button_edit, button_delete, button_add,
                           button_find, button_Ok})
        b->hide();
    Label24 = new QLabel(Panel3);
    Label24->setObjectName(QStringLiteral("Label24"));
    Label24->setAlignment(Qt::AlignCenter);
    auto *top = new QHBoxLayout(Panel3);
    top->addWidget(Label24, 1);
    // Panel2's layout must be a QHBoxLayout for the insertions below.
    auto *bar = static_cast<QHBoxLayout *>(Panel2->layout());
    const std::pair<const char *, const char *> moves[] = {
        {"button1_first", "首条"}, {"button1_prior", "前条"}, {"button1_next", "下条"},
        {"button1_last", "末条"}};
    QPushButton **targets[] = {&button1_first, &button1_prior, &button1_next, &button1_last};
    // Steps of -2 and 2 jump to the first and last row, -1 and 1 move one row; inserting each
    // button at index i keeps the four in order at the front of the bar.
    const int steps[] = {-2, -1, 1, 2};
    for (int i = 0; i < 4; ++i) {
        QPushButton *b = PopButton(Panel2, moves[i].first, QString::fromUtf8(moves[i].second));
        bar->insertWidget(i, b);
        *targets[i] = b;
        const int step = steps[i];
        connect(b, &QPushButton::clicked, this,
                [this, step] { Guarded([this, step] { move(step); }, this); });
    }

    Query->setTableName(QStringLiteral("ORB_INTO_OUT_MONEY_TABLE"));
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->Layout.FormName = QStringLiteral("SelectShowIntoOutMoneyForm");
    DBGrid->Layout.LayoutTable = QStringLiteral("SYS_SHOW_INTO_OUT_MONEY_TABLE");
    PaintUnverifiedRows(DBGrid, Query, palette());
}

void TSelectShowIntoOutMoneyForm::FirstShow()
{
    TOrbAppPopForm::FirstShow();
    // The user id and the layout are set on the first showing, and the query and the grid must
    // have the fields before ReadList opens the query.
    DBGrid->Layout.UserID = LogonUserID;
    m_layout = ListLayout();
    Query->SetFieldsData(m_layout.fields);
    DBGrid->SetFieldsData(m_layout.fields);
    Guarded([this] { ReadList(); }, this);
}

void TSelectShowIntoOutMoneyForm::ReadList()
{
    Query->CloseQuery();
    // With no source, a closed one or an empty one, the query stays closed and the label blank, so
    // the grid shows nothing.
    if (!Source || !Source->Active() || Source->IsEmpty()) {
        Label24->clear();
        return;
    }
    // ListCondition and ListCaption read the source's current row, which is why they run only
    // after the checks above.
    Query->SQL = JournalStatement(m_layout.select, ListCondition(), {}) + kEntryOrder;
    // The grid is disabled while OpenQuery runs, so it takes no input while rows are read.
    DBGrid->setEnabled(false);
    Query->OpenQuery();
    DBGrid->setEnabled(true);
    Label24->setText(ListCaption());
}

// -2 first, -1 prior, 1 next, 2 last; the list follows the source's row.
void TSelectShowIntoOutMoneyForm::move(int step)
{
    // A missing or closed source makes every move button do nothing.
    if (!Source || !Source->Active())
        return;
    if (step == -2)
        Source->First();
    else if (step == 2)
        Source->Last();
    else if (step == -1)
        Source->Prior();
    else
        Source->Next();
    // The list is read again before any warning. Example: Prior on the first row leaves Bof true,
    // the list is read again for that same row and 已到第一个记录 follows. First and Last never warn.
    ReadList();
    if (step == -1 && Source->Bof())
        ShowWarning(QStringLiteral("已到第一个记录"));
    else if (step == 1 && Source->Eof())
        ShowWarning(QStringLiteral("已到最后一个记录"));
}

// The list as master "M" and the opener's rows as detail "D", under the
// template key the two lists share.
void TSelectShowIntoOutMoneyForm::PrintList(const QString &caption, const QString &detailPath,
                                             const QString &excelName)
{
    // DetailFields repeats the master fields and then adds the first nine of SourcePrintFields
    // under D. The Excel export takes at most the first 38 print fields, and Query is both data
    // set M and the query passed last to PrintQueries.
    TPrintTableRequest r;
    r.Caption = caption;
    r.GroupKey = QStringLiteral("SelectShowIntoOutMoneyAccountForm");
    r.DefaultKind = 2;
    r.MasterFields = PrintFieldsOf(m_layout.printFields, QStringLiteral("M"), true);
    r.DetailFields = r.MasterFields + PrintFieldsOf(SourcePrintFields.mid(0, 9),
                                                    QStringLiteral("D"), false);
    r.DataSetPaths = {QStringLiteral("M,") + objectName() + QStringLiteral(".Query"), detailPath};
    r.ExcelName = excelName;
    r.ExcelFields = m_layout.printFields.mid(0, 38);
    PrintQueries(r, {{QStringLiteral("M"), Query}, {QStringLiteral("D"), Source}}, Query, this);
}

// --- behind a ledger row ---------------------------------------------------------------

TSelectShowIntoOutMoneyAccountForm::TSelectShowIntoOutMoneyAccountForm(QWidget *owner)
    : TSelectShowIntoOutMoneyForm(owner)
{
    setObjectName(QStringLiteral("SelectShowIntoOutMoneyAccountForm"));
    setWindowTitle(QStringLiteral("单位收支明细记录窗口"));
}

QString TSelectShowIntoOutMoneyAccountForm::ListCondition() const
{
    // Example: account A01 in Day mode with a day date of 9 March 2008 gives the account test, the
    // 已审核 status test and MONEY_DATE compared with the quoted 03/09/2008.
    QString sql = QStringLiteral("MONEY_ACCOUNT_ID = ")
                  + QuotedStr(Source->text(QStringLiteral("MONEY_ACCOUNT_ID")))
                  + QStringLiteral(" AND STATUS = '已审核'");
    if (Mode == LedgerMode::Day)
        return sql + QStringLiteral(" AND MONEY_DATE = ")
               + QuotedStr(DateText(Source->value(QStringLiteral("MONEY_DAY_DATE"))));
    // Any mode other than Day uses the start and end dates as an inclusive range; an unreadable
    // date becomes an empty quoted value.
    return sql + QStringLiteral(" AND MONEY_DATE >= ")
           + QuotedStr(DateText(Source->value(QStringLiteral("MONEY_START_DATE"))))
           + QStringLiteral(" AND MONEY_DATE <= ")
           + QuotedStr(DateText(Source->value(QStringLiteral("MONEY_END_DATE"))));
}

QString TSelectShowIntoOutMoneyAccountForm::ListCaption() const
{
    const QString name = Source->text(QStringLiteral("MONEY_ACCOUNT_NAME"));
    // Day mode shows the account name and one date; the range form joins the start and end dates
    // with <--->.
    if (Mode == LedgerMode::Day)
        return name + QStringLiteral("  ") + ShownDate(Source->value("MONEY_DAY_DATE"));
    return name + QStringLiteral("  ") + ShownDate(Source->value("MONEY_START_DATE"))
           + QStringLiteral("<--->") + ShownDate(Source->value("MONEY_END_DATE"));
}

void TSelectShowIntoOutMoneyAccountForm::PrintClick()
{
    PrintList(QStringLiteral("设置单位收支明细报表(主从报表模板)"),
              QStringLiteral("D,IntoOutMoneyAccountForm.Query"),
              QStringLiteral("单位收支明细报表"));
}

// --- behind a statistics row -------------------------------------------------------------

TSelectShowIntoOutMoneyDetailForm::TSelectShowIntoOutMoneyDetailForm(QWidget *owner)
    : TSelectShowIntoOutMoneyForm(owner)
{
    setObjectName(QStringLiteral("SelectShowIntoOutMoneyDetailForm"));
    setWindowTitle(QStringLiteral("资金借贷明细显示窗口"));
}

QString TSelectShowIntoOutMoneyDetailForm::ListCondition() const
{
    // A find condition that is empty or only whitespace adds nothing; otherwise it is joined to
    // the subtree test with AND.
    QString sql = MoneyTypeSubtreeCondition(Source->text(QStringLiteral("MONEY_TYPE_ID")));
    if (!FindCondition.trimmed().isEmpty())
        sql += QStringLiteral(" AND ") + FindCondition;
    return sql;
}

QString TSelectShowIntoOutMoneyDetailForm::ListCaption() const
{
    return FindLabel + QStringLiteral(" 并且 资金借贷科目 等于 ")
           + Source->text(QStringLiteral("MONEY_TYPE_NAME"));
}

void TSelectShowIntoOutMoneyDetailForm::PrintClick()
{
    // The detail path names the opener's query, which fills the D data set.
    PrintList(QStringLiteral("设置资金借贷明细报表(主从报表模板)"),
              QStringLiteral("D,MoneyIntoOutQueryForm.Query"),
              QStringLiteral("资金借贷明细报表"));
}

} // namespace Orb
