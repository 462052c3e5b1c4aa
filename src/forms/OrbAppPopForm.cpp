/*
 * A list window for picking and maintaining records: Panel3 on top, the grid in the middle taking
 * the stretch, and Panel2 with the buttons below. The grid shows Query through DS, and DS holds
 * the buttons so it can enable them by state. Each button runs a virtual click method through
 * ConnectStep, and these hand Query to the base form's standard steps. Rights start as add only;
 * on each show they are read again and applied to the buttons and DS, followed by InitQuery and
 * InitDataSource. CanClose refuses while Query is editing.
 */
#include "forms/OrbAppPopForm.h"

#include "components/OrbDataSource.h"
#include "components/OrbNDBGrid.h"
#include "components/OrbQueryUnit.h"
#include "data/Messages.h"
#include "forms/FormButtons.h"
#include "rights/OrbChild.h"
#include "rights/ImeName.h"

#include <QBoxLayout>
#include <QFrame>
#include <QTableView>

namespace Orb {

TOrbAppPopForm::TOrbAppPopForm(QWidget *owner) : TOrbBaseForm(owner)
{
    // Rights are reset and then given add only; ReadRights on show replaces them when both names
    // are set.
    Rights = TRights{};
    Rights.add = true;
    // Except with SQL Server, the work date is today's date in the short date format.
    if (AppSqlType != urSql_Server)
        WorkDate = Today().toString(kShortDateFormat);

    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    DBGrid = new TOrbNDBGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel2->setFocusPolicy(Qt::StrongFocus);
    auto *row = new QHBoxLayout(Panel2);
    row->setContentsMargins(4, 4, 4, 4);
    row->addStretch();
    button_cancel = PopButton(Panel2, "button_cancel", QStringLiteral("取消[F9]"));
    button_save = PopButton(Panel2, "button_save", QStringLiteral("保存[F8]"));
    button_edit = PopButton(Panel2, "button_edit", QStringLiteral("编辑[F6]"));
    button_delete = PopButton(Panel2, "button_delete", QStringLiteral("删除[F7]"));
    button_add = PopButton(Panel2, "button_add", QStringLiteral("新增[F5]"));
    button_close = PopButton(Panel2, "button_close", QStringLiteral("关闭[F12]"));
    button_find = PopButton(Panel2, "button_find", QStringLiteral("查找[F10]"));
    Button_Print = PopButton(Panel2, "Button_Print", QStringLiteral("打印[F11]"));
    button_Ok = PopButton(Panel2, "button_Ok", QStringLiteral("确定[F3]"));
    // Cancel and save start disabled because nothing is being edited yet.
    button_cancel->setEnabled(false);
    button_save->setEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel3);
    layout->addWidget(DBGrid, 1);
    layout->addWidget(Panel2);

    Query = new TOrbQuery(this);
    Query->setObjectName(QStringLiteral("Query"));
    OrbChild->CloseDataSets = false;
    DS = new TOrbDataSource(this);
    DS->setObjectName(QStringLiteral("DS"));
    DS->setDataSet(Query);
    DS->ActiveColor = true;
    DS->Button_Add = button_add;
    DS->Button_Edit = button_edit;
    DS->Button_Delete = button_delete;
    DS->Button_Save = button_save;
    DS->Button_Cancel = button_cancel;
    DS->Button_Find = button_find;
    DS->Button_Print = Button_Print;
    DS->Button_Close = button_close;
    DBGrid->setDataSource(DS);

    using F = TOrbAppPopForm;
    ConnectStep(button_add, this, &F::AddClick);
    ConnectStep(button_edit, this, &F::EditClick);
    ConnectStep(button_delete, this, &F::DeleteClick);
    ConnectStep(button_save, this, &F::SaveClick);
    ConnectStep(button_cancel, this, &F::CancelClick);
    ConnectStep(button_find, this, &F::FindClick);
    ConnectStep(Button_Print, this, &F::PrintClick);
    ConnectStep(button_Ok, this, &F::OkClick);
    // Close goes through close(), so closeEvent asks CanClose before the window goes.
    connect(button_close, &QPushButton::clicked, this, [this] { close(); });
    // Unlike the tool-bar window, F3 is bound here, to OK.
    const std::pair<int, QPushButton *> keys[] = {
        {Qt::Key_F3, button_Ok},     {Qt::Key_F5, button_add},    {Qt::Key_F6, button_edit},
        {Qt::Key_F7, button_delete}, {Qt::Key_F8, button_save},   {Qt::Key_F9, button_cancel},
        {Qt::Key_F10, button_find},  {Qt::Key_F11, Button_Print}, {Qt::Key_F12, button_close}};
    for (const auto &[key, button] : keys)
        BindKey(key, button);
}

void TOrbAppPopForm::FirstShow()
{
    ApplyImeName(this, ImeName);
}

void TOrbAppPopForm::InitQuery(TOrbQuery *query)
{
    if (!query)
        return;
    // Takes the first four characters and the two after a one-character separator, so a
    // "yyyy-MM-dd" work date gives "yyyyMM". Unlike the base version, no DayValue is set.
    query->MonthValue = WorkDate.left(4) + WorkDate.mid(5, 2);
    query->UserName = LogonUserName;
    query->WorkDate = WorkDate;
    query->SqlType = AppSqlType;
}

void TOrbAppPopForm::InitDataSource(TOrbDataSource *source)
{
    if (!source)
        return;
    // Add, edit and delete all follow the add right.
    for (QPushButton *b : {button_add, button_edit, button_delete})
        b->setEnabled(Rights.add);
    // The base step then passes the same add right to the source for edit and delete.
    TOrbBaseForm::InitDataSource(source);
}

void TOrbAppPopForm::showEvent(QShowEvent *event)
{
    TOrbBaseForm::showEvent(event);
    // Rights are read on each show. Without names they stay as they were: add only, or whatever an
    // opener copied in.
    ReadRights();
    for (QPushButton *b : {button_add, button_edit, button_delete})
        b->setEnabled(Rights.add);
    Button_Print->setEnabled(Rights.print);
    InitQuery(Query);
    InitDataSource(DS);
    DS->ChangeColor();
    DS->SetButtonsByState();
    DS->ApplyRights();
    // OK may take the focus first, but the grid takes it right after, so the grid holds the focus
    // after every show.
    if (button_Ok->isEnabled() && button_Ok->isVisible())
        button_Ok->setFocus();
    DBGrid->setFocus();
}

void TOrbAppPopForm::AddClick() { StandardAdd(Query); }
void TOrbAppPopForm::EditClick() { StandardEdit(Query); }
void TOrbAppPopForm::DeleteClick() { StandardDelete(Query); }
void TOrbAppPopForm::SaveClick() { StandardSave(Query, DS, Panel2); }
void TOrbAppPopForm::CancelClick() { StandardCancel(Query); }
// Warns when there is no record; CanClose can still refuse when Query is editing.
void TOrbAppPopForm::OkClick() { OkWithRecord(Query); }

bool TOrbAppPopForm::CanClose()
{
    // Closing is refused while a new or changed record is neither saved nor cancelled.
    if (Query->isEditing()) {
        ShowWarningOn(this, QStringLiteral("必须先保存或取消新增的数据或修改后的数据"));
        return false;
    }
    return true;
}

} // namespace Orb
