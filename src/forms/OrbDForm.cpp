/*
 * Builds the standard data window: Panel1 is added below the inherited tool bar, and one query
 * with its data source is bound to the tool bar buttons. Each button is connected as a step to a
 * virtual click method, so a business window can extend any step. Rights are read on first showing
 * and decide which buttons are enabled. The add, edit and verify steps set IsAdd, IsEdit and
 * IsCheck so that exactly one of them is on after each.
 */
#include "forms/OrbDForm.h"

#include "components/OrbDataSource.h"
#include "components/OrbQueryUnit.h"
#include "data/OrbFun.h"
#include "data/Messages.h"
#include "forms/FormButtons.h"

#include <QBoxLayout>
#include <QFrame>
#include <QToolButton>

namespace Orb {

TOrbDForm::TOrbDForm(QWidget *owner) : TOrbAppForm(owner)
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The inherited layout is treated as a box layout; Panel1 gets stretch 1 so it takes the space
    // the tool bar leaves.
    static_cast<QBoxLayout *>(layout())->addWidget(Panel1, 1);
    setMinimumSize(758, 500);
    setMaximumSize(760, 505);
    resize(758, 500);

    Query = new TOrbQuery(this);
    Query->setObjectName(QStringLiteral("Query"));
    // Only the start of a select; the business window completes the SQL with its table.
    Query->SQL = QStringLiteral("SELECT  *  FROM  ");
    Query->addStatusEditValue(QStringLiteral("未审核"));
    Query->SqlType = AppSqlType;

    DS = new TOrbDataSource(this);
    DS->setObjectName(QStringLiteral("DS"));
    DS->setDataSet(Query);
    DS->AutoEdit = false;
    DS->ActiveColor = true;
    DS->ButtonAdd = button_add;
    DS->ButtonEdit = button_edit;
    DS->ButtonPrint = button_print;
    DS->ButtonCheck = button_check;
    DS->ButtonDelete = button_delete;
    DS->ButtonCancel = button_cancel;
    DS->ButtonSave = button_save;
    DS->ButtonFind = button_find;
    DS->ButtonPrior = button_Prior;
    DS->ButtonNext = button_next;
    DS->ButtonFirst = button_First;
    DS->ButtonLast = button_Last;

    auto step = [this](QToolButton *b, void (TOrbDForm::*fn)()) { ConnectStep(b, this, fn); };
    step(button_add, &TOrbDForm::AddClick);
    step(button_edit, &TOrbDForm::EditClick);
    step(button_delete, &TOrbDForm::DeleteClick);
    step(button_save, &TOrbDForm::SaveClick);
    step(button_cancel, &TOrbDForm::CancelClick);
    step(button_find, &TOrbDForm::FindClick);
    step(button_print, &TOrbDForm::PrintClick);
    step(button_check, &TOrbDForm::CheckClick);
    step(button_First, &TOrbDForm::FirstClick);
    step(button_Prior, &TOrbDForm::PriorClick);
    step(button_next, &TOrbDForm::NextClick);
    step(button_Last, &TOrbDForm::LastClick);
}

void TOrbDForm::FirstShow()
{
    // Without names of its own the window gets default rights with only add on: add, edit and
    // delete enabled, print and verify disabled.
    const bool named = ReadRights();
    if (!named) {
        Rights = TRights{};
        Rights.add = true;   // no names: add, edit and delete free, print and verify off
    }
    for (QToolButton *b : {button_add, button_edit, button_delete})
        b->setEnabled(Rights.add);
    button_print->setEnabled(Rights.print);
    button_check->setEnabled(Rights.verify);
    // The query is set up before the data source that shows it.
    InitQuery(Query);
    InitDataSource(DS);
    DS->ChangeColor();
}

void TOrbDForm::AddClick()
{
    if (!Query->Active())
        return;
    StandardAdd(Query);
    IsAdd = true;
    IsEdit = IsCheck = false;
}

void TOrbDForm::EditClick()
{
    // Editing needs an open query with a current record; adding needs only an open query.
    if (!Query->Active() || Query->IsEmpty())
        return;
    StandardEdit(Query);
    IsEdit = true;
    IsAdd = IsCheck = false;
}

void TOrbDForm::DeleteClick()
{
    StandardDelete(Query);
}

void TOrbDForm::SaveClick()
{
    // The tool bar's own save step (IsCheck off, focus to the tool bar) ran
    // first, so the edit being typed in has handed over its text.
    StandardSave(Query, DS, nullptr);
}

void TOrbDForm::CancelClick()
{
    StandardCancel(Query);
}

void TOrbDForm::CheckClick()
{
    // Verify only switches the mode flags; on a closed or empty query it leaves them as they were.
    if (Query->Active() && !Query->IsEmpty()) {
        IsAdd = IsEdit = false;
        IsCheck = true;
    }
}

// Shared by the four moves; each refused press shows the warning once.
bool TOrbDForm::HasRecords()
{
    if (Query->Active() && !Query->IsEmpty())
        return true;
    ShowWarning(QStringLiteral("没有数据记录"));
    return false;
}

void TOrbDForm::FirstClick()
{
    if (HasRecords())
        MoveFirst(Query);
}

void TOrbDForm::PriorClick()
{
    if (HasRecords())
        MovePrior(Query);
}

void TOrbDForm::NextClick()
{
    if (HasRecords())
        MoveNext(Query);
}

void TOrbDForm::LastClick()
{
    if (HasRecords())
        MoveLast(Query);
}

} // namespace Orb
