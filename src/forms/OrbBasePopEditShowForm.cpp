/*
 * Builds the pop-up record editor: an upper Panel1 for the editing controls and a lower Panel2 bar
 * with four move buttons and eight action buttons, each action also reachable by a function key.
 * The buttons are handed to the DS data source and connected as steps that call the standard add,
 * edit, delete, save, cancel, OK and move routines on EditDataSet. EditDataSet must be set before
 * the form is shown, because showEvent binds DS to it and re-reads the rights on every showing.
 * Closing is refused while a record is being edited, and an edit that can no longer be saved is
 * cancelled when the window is activated again.
 */
#include "forms/OrbBasePopEditShowForm.h"

#include "components/OrbDataSource.h"
#include "components/OrbQueryUnit.h"
#include "ui/DialogRunner.h"
#include "data/Messages.h"
#include "data/Settings.h"
#include "forms/FormButtons.h"
#include "rights/OrbChild.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>

namespace Orb {

TOrbBasePopEditShowForm::TOrbBasePopEditShowForm(QWidget *owner) : TOrbBaseForm(owner)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Saving moves the focus here, so the edit being typed in hands over its text.
    Panel2->setFocusPolicy(Qt::StrongFocus);
    // Two rows inside the raised bar: the moves on top, pushed left by a trailing stretch, and the
    // actions below.
    auto *rows = new QVBoxLayout(Panel2);
    rows->setContentsMargins(4, 4, 4, 4);
    auto *moves = new QHBoxLayout;
    auto *actions = new QHBoxLayout;
    rows->addLayout(moves);
    rows->addLayout(actions);
    auto button = [this](QHBoxLayout *row, const char *name, const char *caption) {
        QPushButton *b = PopButton(Panel2, name, QString::fromUtf8(caption));
        row->addWidget(b);
        return b;
    };
    button1_first = button(moves, "button1_first", "首条");
    button1_prior = button(moves, "button1_prior", "前条");
    button1_next = button(moves, "button1_next", "下条");
    button1_last = button(moves, "button1_last", "末条");
    moves->addStretch();
    Button_add = button(actions, "Button_add", "增加[F5]");
    button_edit = button(actions, "button_edit", "编辑[F6]");
    button_delete = button(actions, "button_delete", "删除[F7]");
    button_save = button(actions, "button_save", "保存[F8]");
    button_cancel = button(actions, "button_cancel", "取消[F9]");
    Button_Print = button(actions, "Button_Print", "打印[F11]");
    button_Ok = button(actions, "button_Ok", "确定[F3]");
    button_close = button(actions, "button_close", "关闭[F12]");
    button_save->setEnabled(false);
    button_cancel->setEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Panel1 takes all spare height (stretch 1) while Panel2 keeps its natural height at the
    // bottom.
    layout->addWidget(Panel1, 1);
    layout->addWidget(Panel2);

    // EditDataSet belongs to the opening window, so CloseDataSets is turned off here.
    OrbChild->CloseDataSets = false;
    DS = new TOrbDataSource(this);
    DS->setObjectName(QStringLiteral("DS"));
    DS->ActiveColor = true;
    DS->Button_Add = Button_add;
    DS->Button_Edit = button_edit;
    DS->Button_Delete = button_delete;
    DS->Button_Print = Button_Print;
    DS->Button_Save = button_save;
    DS->Button_Cancel = button_cancel;
    DS->Button_Close = button_close;
    DS->Button_First = button1_first;
    DS->Button_Prior = button1_prior;
    DS->Button_Next = button1_next;
    DS->Button_Last = button1_last;

    using F = TOrbBasePopEditShowForm;
    // Each step goes through ConnectStep to a virtual member, so a derived editor can override a
    // single step; close is wired straight to close() instead.
    ConnectStep(Button_add, this, &F::AddClick);
    ConnectStep(button_edit, this, &F::EditClick);
    ConnectStep(button_delete, this, &F::DeleteClick);
    ConnectStep(button_save, this, &F::SaveClick);
    ConnectStep(button_cancel, this, &F::CancelClick);
    ConnectStep(Button_Print, this, &F::PrintClick);
    ConnectStep(button_Ok, this, &F::OkClick);
    ConnectStep(button1_first, this, &F::FirstClick);
    ConnectStep(button1_prior, this, &F::PriorClick);
    ConnectStep(button1_next, this, &F::NextClick);
    ConnectStep(button1_last, this, &F::LastClick);
    connect(button_close, &QPushButton::clicked, this, [this] { close(); });
    const std::pair<int, QPushButton *> keys[] = {
        {Qt::Key_F3, button_Ok},     {Qt::Key_F5, Button_add},    {Qt::Key_F6, button_edit},
        {Qt::Key_F7, button_delete}, {Qt::Key_F8, button_save},   {Qt::Key_F9, button_cancel},
        {Qt::Key_F11, Button_Print}, {Qt::Key_F12, button_close}};
    for (const auto &[key, button] : keys)
        BindKey(key, button);
}

bool TOrbBasePopEditShowForm::active() const
{
    // False with no EditDataSet as well as with a closed one, so AddClick does nothing before a
    // data set is handed over.
    return EditDataSet && EditDataSet->Active();
}

void TOrbBasePopEditShowForm::showEvent(QShowEvent *event)
{
    TOrbBaseForm::showEvent(event);
    // Every showing: the opener may hand over another data set or rights.
    ReadRights();
    // Add, edit and delete all follow the add right; there is no separate edit or delete right
    // here.
    for (QPushButton *b : {Button_add, button_edit, button_delete})
        b->setEnabled(Rights.add);
    Button_Print->setEnabled(Rights.print);
    // DS must point at EditDataSet before InitDataSource, ChangeColor, SetButtonsByState and
    // ApplyRights run on it.
    DS->setDataSet(EditDataSet);
    InitDataSource(DS);
    DS->ChangeColor();
    DS->SetButtonsByState();
    DS->ApplyRights();
}

void TOrbBasePopEditShowForm::AddClick()
{
    if (!active())
        return;
    StandardAdd(EditDataSet);
    // Set only after StandardAdd returns and not cleared by this class, so it stays true once any
    // add has been started.
    Added = true;
}

void TOrbBasePopEditShowForm::EditClick() { StandardEdit(EditDataSet); }
void TOrbBasePopEditShowForm::DeleteClick() { StandardDelete(EditDataSet); }
// Panel2 is the focus target from the constructor, so the control being typed in commits its text
// before the save.
void TOrbBasePopEditShowForm::SaveClick() { StandardSave(EditDataSet, DS, Panel2); }
void TOrbBasePopEditShowForm::CancelClick() { StandardCancel(EditDataSet); }
void TOrbBasePopEditShowForm::OkClick() { OkWithRecord(EditDataSet); }
void TOrbBasePopEditShowForm::FirstClick() { MoveFirst(EditDataSet); }
void TOrbBasePopEditShowForm::PriorClick() { MovePrior(EditDataSet); }
void TOrbBasePopEditShowForm::NextClick() { MoveNext(EditDataSet); }
void TOrbBasePopEditShowForm::LastClick() { MoveLast(EditDataSet); }

bool TOrbBasePopEditShowForm::CanClose()
{
    // Only an active edit blocks closing; with no EditDataSet the window closes freely.
    if (EditDataSet && EditDataSet->isEditing()) {
        ShowWarningOn(this, QStringLiteral("必须先按“保存”或“取消”按钮后才能关闭窗口"));
        return false;
    }
    return true;
}

void TOrbBasePopEditShowForm::changeEvent(QEvent *event)
{
    TOrbBaseForm::changeEvent(event);
    // Coming back to an editor whose change can no longer be saved drops it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && EditDataSet
        && EditDataSet->isEditing() && !button_save->isEnabled())
        Guarded([this] { EditDataSet->CancelRecord(); });
}

} // namespace Orb
