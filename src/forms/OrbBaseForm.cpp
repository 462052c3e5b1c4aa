/*
 * The root of every window: the constructor makes the guard and input-method components, gives the
 * guard its database, language, colours and SQL dialect, attaches it and clears the window's
 * rights. The first showEvent applies the font, style and input settings and then calls FirstShow.
 * closeEvent asks CanClose, and keyPressEvent swallows Escape and clicks the buttons registered by
 * BindKey. The standard steps and moves wrap a TOrbQuery and skip null, inactive and, where it
 * matters, empty data sets, so derived windows can call them from any button.
 */
#include "forms/OrbBaseForm.h"

#include "components/OrbDataSource.h"
#include "components/OrbQueryUnit.h"
#include "data/Messages.h"
#include "data/OrbFun.h"
#include "data/Settings.h"
#include "forms/OrbSetForm.h"
#include "rights/ActionRights.h"
#include "rights/OrbChild.h"
#include "rights/OrbColors.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>

namespace Orb {

TOrbBaseForm::TOrbBaseForm(QWidget *owner) : QDialog(owner)
{
    // A dialog with a title, a system menu, and minimize and close buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    OrbSetForm = new TOrbSetForm(this);
    OrbSetForm->DataBaseName = kDataBaseName;
    OrbChild = new TOrbChild(this);
    OrbChild->DataBaseName = kDataBaseName;
    OrbChild->Language = QStringLiteral("GB");
    OrbChild->Color = kChildColor;
    OrbChild->LabelColor = kLabelColor;
    OrbChild->EditColor = kEditColor;
    OrbChild->ColorOnFocus = kColorOnFocus;
    OrbChild->SqlType = AppSqlType;
    // The guard watches keys and closing from now on; the look reaches the
    // controls of the derived window at the first showing.
    OrbChild->Attach();
    // Until it reads or is given rights, the window checks none of its own
    // (pickers and lists without program names).
    SetWindowRights(this, nullptr);
    // The work date is set once here; StandardAdd and StandardEdit refresh it again before
    // changing a record.
    RefreshWorkDate();
}

TOrbBaseForm::~TOrbBaseForm() = default;

void TOrbBaseForm::InitQuery(TOrbQuery *query)
{
    if (!query)
        return;
    // A "yyyy-MM-dd" work date gives "yyyyMM". The day value comes from today's date, not from the
    // work date.
    query->MonthValue = WorkDate.left(4) + WorkDate.mid(5, 2);
    query->DayValue = Today().toString(QStringLiteral("yyyyMMdd"));
    query->UserName = LogonUserName;
    query->WorkDate = WorkDate;
    query->SqlType = AppSqlType;
}

void TOrbBaseForm::InitDataSource(TOrbDataSource *source)
{
    if (!source)
        return;
    source->InitStateChange();
    // Edit and delete follow the add right, while print and check have their own rights.
    source->RightAdd = Rights.add;
    source->RightEdit = Rights.add;
    source->RightDelete = Rights.add;
    source->RightPrint = Rights.print;
    source->RightCheck = Rights.verify;
    source->ApplyRights();
    source->EditColor = FromTColor(kEditColor);
    source->BrowseColor = FromTColor(kChildColor);
    source->ColorOnFocus = FromTColor(kColorOnFocus);
}

bool TOrbBaseForm::ReadRights()
{
    // Both names are needed; otherwise the rights and the window's rights are left untouched.
    if (ComposeName.isEmpty() || ProgramName.isEmpty())
        return false;
    Rights = OrbChild->GetRights(ComposeName, ProgramName, LogonUserID);
    // From here on the window's actions are checked against this member's rights.
    SetWindowRights(this, &Rights);
    return true;
}

void TOrbBaseForm::showEvent(QShowEvent *event)
{
    // m_shown makes this run only once, and the look is applied before QDialog's own show handling
    // paints anything.
    if (!m_shown) {
        m_shown = true;
        QFont f(QStringLiteral("宋体"), 9);
        setFont(f);
        OrbChild->ApplyStyle();
        OrbSetForm->Apply();
        FirstShow();
    }
    QDialog::showEvent(event);
}

void TOrbBaseForm::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open.
    if (!CanClose()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TOrbBaseForm::keyPressEvent(QKeyEvent *event)
{
    // Escape does not close a window: closing goes through the guards.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // An unbound key gives nullptr. A bound key is swallowed even when its button is disabled or
    // hidden, so it never reaches QDialog's handling.
    if (QAbstractButton *b = m_keys.value(event->key())) {
        if (b->isEnabled() && b->isVisible())
            b->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TOrbBaseForm::StandardAdd(TOrbQuery *query)
{
    if (!query || !query->Active())
        return;
    // The work date is refreshed before appending, so the new record gets the current work date.
    RefreshWorkDate();
    query->WorkDate = WorkDate;
    query->AppendRecord();
}

void TOrbBaseForm::StandardEdit(TOrbQuery *query)
{
    if (!query || !query->Active() || query->IsEmpty())
        return;
    RefreshWorkDate();
    query->WorkDate = WorkDate;
    query->EditRecord();
}

void TOrbBaseForm::StandardDelete(TOrbQuery *query)
{
    if (query && query->Active() && !query->IsEmpty())
        query->DeleteRecord();
}

void TOrbBaseForm::StandardSave(TOrbQuery *query, TOrbDataSource *source, QWidget *focusTarget)
{
    // The focus moves even when nothing is being edited; the record is saved only while the query
    // is editing.
    if (focusTarget)
        focusTarget->setFocus();
    if (query && query->Active() && query->isEditing()) {
        if (source)
            source->UpdateRecord();
        query->SaveRecord();
    }
}

void TOrbBaseForm::StandardCancel(TOrbQuery *query)
{
    if (query && query->Active())
        query->CancelRecord();
}

void TOrbBaseForm::OkWithRecord(TOrbQuery *query)
{
    // The warning appears for a missing, closed or empty data set. CanClose can still keep the
    // dialog open.
    if (!query || !query->Active() || query->IsEmpty()) {
        ShowWarning(QStringLiteral("必须选择一个记录"));
        return;
    }
    if (CanClose())
        done(QDialog::Accepted);
}

void TOrbBaseForm::MoveFirst(TOrbQuery *query)
{
    if (query && query->Active())
        query->First();
}

void TOrbBaseForm::MovePrior(TOrbQuery *query)
{
    if (!query || !query->Active())
        return;
    query->Prior();
    // Prior on the first record stays there and sets Bof, which triggers the warning; Next at the
    // end behaves the same way with Eof.
    if (query->Bof())
        ShowWarning(QStringLiteral("已到第一个记录"));
}

void TOrbBaseForm::MoveNext(TOrbQuery *query)
{
    if (!query || !query->Active())
        return;
    query->Next();
    if (query->Eof())
        ShowWarning(QStringLiteral("已到最后一个记录"));
}

void TOrbBaseForm::MoveLast(TOrbQuery *query)
{
    if (query && query->Active())
        query->Last();
}

} // namespace Orb
