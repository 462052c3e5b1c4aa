/*
 * A dialog that lists the stored report templates of one group (PRINT_INDEX) and kind (PRINT_TYPE)
 * from SYS_PRINT_NAME_TABLE, lets the user add, retitle and delete them, and accepts with one
 * chosen. The constructor builds the query, its data source, the title edit and the grid.
 * prepareQuery then sets the SQL, captions, duplicate check and post hooks, and connectButtons
 * wires the buttons. The query is opened only on the first show, after the logon user, work date
 * and insert and edit defaults are set. PrintId and PrintName read the query's current row, so
 * they are read after accept, while the dialog still exists.
 */
#include "report/SavePrintTableEditForm.h"

#include "report/TemplateStore.h"

#include "components/OrbDataSource.h"
#include "components/OrbEdits.h"
#include "components/OrbNDBGrid.h"
#include "components/OrbQueryUnit.h"
#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "data/OrbFun.h"
#include "forms/PickerWidgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace Orb {

namespace {

const QString kTable = QStringLiteral("SYS_PRINT_NAME_TABLE");

// Builds one shown column: its field name, a caption decoded from UTF-8 and the kind letter used
// below ("C" or "D").
TFieldsData Shown(const char *field, const char *caption, const char *kind)
{
    TFieldsData f;
    f.FieldName = QLatin1String(field);
    f.Caption = QString::fromUtf8(caption);
    f.DataKind = QLatin1String(kind);
    return f;
}

// Builds one default that is applied to a new row: a field, a fixed value and a kind letter ("A"
// for the fixed values, "T" for the generated PRINT_ID in showEvent).
TInsertData Insert(const char *field, const QString &value, const char *kind)
{
    TInsertData d;
    d.FieldName = QLatin1String(field);
    d.Value = value;
    d.Kind = QLatin1String(kind);
    return d;
}

} // namespace

TSavePrintTableEditForm::TSavePrintTableEditForm(const QString &groupKey, const QString &kind,
                                                 QWidget *parent)
    : QDialog(parent), m_group(groupKey), m_kind(kind)
{
    setObjectName(QStringLiteral("SavePrintTableEditForm"));
    setWindowTitle(QStringLiteral("报表模板资料录入编辑窗口"));
    Query = new TOrbQuery(this);
    Query->setObjectName(QStringLiteral("Query"));
    DS = new TOrbDataSource(this);
    DS->setObjectName(QStringLiteral("DS"));
    DS->setDataSet(Query);
    OrbDBEdit_PRINT_NAME = new TOrbDBEdit(this);
    OrbDBEdit_PRINT_NAME->setObjectName(QStringLiteral("OrbDBEdit_PRINT_NAME"));
    OrbDBEdit_PRINT_NAME->setDataSource(DS, QStringLiteral("PRINT_NAME"));
    DBGrid = new TOrbNDBGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setDataSource(DS);

    // The button set is emplaced in the optional only here, once DS exists, because it is
    // constructed with DS; its raw pointers are copied into the public fields so other code
    // reaches the buttons by name.
    const ListEditButtons &buttons = m_buttons.emplace(this, DS);
    button_add = buttons.add;
    button_edit = buttons.edit;
    button_delete = buttons.remove;
    button_save = buttons.save;
    button_cancel = buttons.cancel;
    button_Ok = buttons.ok;
    button_close = buttons.close;
    button_All = buttons.all;

    auto *entry = new QHBoxLayout;
    entry->addWidget(new QLabel(QStringLiteral("报表模板标题"), this));
    entry->addWidget(OrbDBEdit_PRINT_NAME, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(entry);
    layout->addWidget(DBGrid, 1);
    layout->addLayout(buttons.row());
    resize(720, 420);
    // The query is only configured here, not opened; opening waits for showEvent.
    prepareQuery();
    connectButtons();
}

void TSavePrintTableEditForm::prepareQuery()
{
    Query->setTableName(kTable);
    // Group and kind go through QuotedStr into the select, and rows are listed in PRINT_ID order,
    // that is, by their generated number.
    Query->SQL = QStringLiteral("SELECT  *  FROM  SYS_PRINT_NAME_TABLE WHERE PRINT_INDEX = %1 "
                                "AND PRINT_TYPE = %2 ORDER BY PRINT_ID")
                     .arg(QuotedStr(m_group), QuotedStr(m_kind));
    // A row is addressed by the group and key it was read with, so a change
    // never reaches the group's other titles.
    const QString where = QStringLiteral("\nWHERE\n  PRINT_INDEX = :OLD_PRINT_INDEX AND "
                                         "PRINT_ID = :OLD_PRINT_ID");
    // The update writes EDIT_NAME and EDIT_DATE but leaves CREATE_NAME and CREATE_DATE alone; the
    // insert below does the reverse, so creation stamps survive every later edit.
    Query->ModifySQL = QStringLiteral("UPDATE SYS_PRINT_NAME_TABLE\nSET\n  PRINT_INDEX = "
                                      ":PRINT_INDEX,\n  PRINT_ID = :PRINT_ID,\n  PRINT_NAME = "
                                      ":PRINT_NAME,\n  PRINT_TYPE = :PRINT_TYPE,\n  EDIT_NAME = "
                                      ":EDIT_NAME,\n  EDIT_DATE = :EDIT_DATE")
                       + where;
    Query->InsertSQL = QStringLiteral("INSERT INTO SYS_PRINT_NAME_TABLE\n  (PRINT_INDEX, "
                                      "PRINT_ID, PRINT_NAME, PRINT_TYPE, CREATE_NAME, "
                                      "CREATE_DATE)\nVALUES\n  (:PRINT_INDEX, :PRINT_ID, "
                                      ":PRINT_NAME, :PRINT_TYPE, :CREATE_NAME, :CREATE_DATE)");
    // Delete uses the same old-key condition as the update.
    Query->DeleteSQL = QStringLiteral("DELETE FROM SYS_PRINT_NAME_TABLE") + where;

    // One array feeds both the query and the grid, so column captions and kinds match on both
    // sides.
    const TFieldsDataArray fields = MakeArray<TFieldsData>(
        {Shown("PRINT_NAME", "报表模板标题", "C"), Shown("PRINT_ID", "序号", "C"),
         Shown("CREATE_NAME", "建档人员", "C"), Shown("CREATE_DATE", "建档日期", "D"),
         Shown("EDIT_NAME", "编辑人员", "C"), Shown("EDIT_DATE", "编辑日期", "D")});
    Query->SetFieldsData(fields);
    DBGrid->SetFieldsData(fields);

    // Describes a lookup of PRINT_ID in the table with MustNotExist set, carrying the
    // duplicate-number message; BaseSQL ends in WHERE so the condition on PRINT_ID can follow it.
    TCheckData duplicate;
    duplicate.Conditions[0].FieldName = QStringLiteral("PRINT_ID");
    duplicate.Conditions[0].Column = QStringLiteral("PRINT_ID");
    duplicate.Conditions[0].Kind = QStringLiteral("C");
    duplicate.BaseSQL = QStringLiteral("SELECT PRINT_ID FROM SYS_PRINT_NAME_TABLE WHERE ");
    duplicate.FieldName = QStringLiteral("PRINT_ID");
    duplicate.Message = QStringLiteral("报表模板记录编号重复");
    duplicate.MustNotExist = true;
    Query->SetCheckData(MakeArray<TCheckData>({duplicate}));
    // Every posted row is stamped with this dialog's group and kind, so a title saved here always
    // lands in the list being shown.
    Query->BeforePost = [this](TOrbQuery *q) {
        q->setText(QStringLiteral("PRINT_INDEX"), m_group);
        q->setText(QStringLiteral("PRINT_TYPE"), m_kind);
    };
    // Runs after each open, including the reopen in readList, so the grid's captions are reapplied
    // every time.
    Query->AfterOpen = [this](TOrbQuery *) {
        if (const TFieldsDataArray shown = Query->FieldsData())
            ShowFieldCaptions(DBGrid, *shown);
    };
}

void TSavePrintTableEditForm::connectButtons()
{
    // Wraps a member slot so that it runs inside Guarded; every clicked slot below except close
    // goes through it.
    auto guarded = [this](void (TSavePrintTableEditForm::*slot)()) {
        return [this, slot] { Guarded([&] { (this->*slot)(); }); };
    };
    // Add, edit and cancel get no connect of their own below; their wiring is left to
    // connectEditing with the query, the title edit and the grid.
    m_buttons->connectEditing(Query, OrbDBEdit_PRINT_NAME, DBGrid);
    connect(button_delete, &QPushButton::clicked, this,
            guarded(&TSavePrintTableEditForm::deleteClick));
    connect(button_save, &QPushButton::clicked, this,
            guarded(&TSavePrintTableEditForm::saveClick));
    connect(button_Ok, &QPushButton::clicked, this, guarded(&TSavePrintTableEditForm::okClick));
    // QWidget::close leads through QDialog's close handling into reject, so the unsaved-input
    // check also applies to this button.
    connect(button_close, &QPushButton::clicked, this, &QWidget::close);
    connect(button_All, &QPushButton::clicked, this, guarded(&TSavePrintTableEditForm::readList));
    // A double-click goes through click(), which does nothing while OK is disabled.
    connect(DBGrid->view(), &QAbstractItemView::doubleClicked, button_Ok, &QPushButton::click);
    // OK follows add: on every state change of the data source, OK's enabled state is copied from
    // add's.
    DS->OnStateChange = [this](TOrbDataSource *) {
        button_Ok->setEnabled(button_add->isEnabled());
    };
}

void TSavePrintTableEditForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Later shows return early, so the query is not reopened and the defaults are not set again.
    if (m_opened)
        return;
    m_opened = true;
    Query->UserName = LogonUserName;
    Query->WorkDate = WorkDate;
    Query->SqlType = AppSqlType;
    Query->OwnSQL = true;
    // PRINT_ID is generated with prefix BX and width 12; the other four defaults are fixed values.
    TInsertData id = Insert("PRINT_ID", QString(), "T");
    id.Prefix = QStringLiteral("BX");
    id.Width = 12;
    Query->SetInsertData(MakeArray<TInsertData>(
        {id, Insert("PRINT_INDEX", m_group, "A"), Insert("PRINT_TYPE", m_kind, "A"),
         Insert("CREATE_NAME", LogonUserName, "A"), Insert("CREATE_DATE", WorkDate, "A")}));
    // Stamps the editor and date into the two fields that ModifySQL writes.
    Query->SetEditData(MakeArray<TEditData>({{QStringLiteral("EDIT_NAME"), {}, LogonUserName},
                                             {QStringLiteral("EDIT_DATE"), {}, WorkDate}}));
    StartListSource(DS);
    // A failing open is handled inside Guarded and the dialog still comes up; OK is synced once
    // here because no state change may have fired yet.
    Guarded([this] { Query->OpenQuery(); });
    button_Ok->setEnabled(button_add->isEnabled());
    DBGrid->setFocus();
}

void TSavePrintTableEditForm::readList()
{
    Query->CloseQuery();
    Query->OpenQuery();
}

void TSavePrintTableEditForm::saveClick()
{
    // Saving only applies while a row is being added or edited.
    if (!Query->isEditing())
        return;
    // A blank or spaces-only title is refused, and focus moves to the edit first so the user lands
    // on the field.
    if (OrbDBEdit_PRINT_NAME->text().trimmed().isEmpty()) {
        OrbDBEdit_PRINT_NAME->setFocus();
        ShowWarningOn(this, QStringLiteral("必须输入报表模板标题"));
        Abort();
    }
    // The trimmed title is written back, so "  Sales " is stored as "Sales".
    Query->setText(QStringLiteral("PRINT_NAME"), OrbDBEdit_PRINT_NAME->text().trimmed());
    Query->SaveRecord();
    DBGrid->setFocus();
}

// The body goes after its row: it is only removed once the user confirmed
// and the row is gone, and a body that stays behind is never listed.
void TSavePrintTableEditForm::deleteClick()
{
    if (!Query->Active() || Query->IsEmpty())
        return;
    // The id is read before DeleteRecord, because afterwards the current row is another one.
    const QString id = Query->text(QStringLiteral("PRINT_ID"));
    Query->DeleteRecord();
    try {
        DeleteTemplateBody(id);
    } catch (const std::exception &) {
    }
}

void TSavePrintTableEditForm::okClick()
{
    // OK needs a current row, since PrintId and PrintName read it after accept.
    if (!Query->Active() || Query->IsEmpty()) {
        ShowWarningOn(this, QStringLiteral("必须选择一个记录"));
        return;
    }
    accept();
}

QString TSavePrintTableEditForm::PrintId() const
{
    return Query->text(QStringLiteral("PRINT_ID"));
}

QString TSavePrintTableEditForm::PrintName() const
{
    return Query->text(QStringLiteral("PRINT_NAME"));
}

void TSavePrintTableEditForm::reject()
{
    // Esc and the window's close box also go through reject via QDialog, so none of them can drop
    // a half-entered title.
    if (Query->isEditing()) {
        ShowWarningOn(this, QStringLiteral("必须保存或取消新增、修改的数据"));
        return;
    }
    QDialog::reject();
}

void TSavePrintTableEditForm::keyPressEvent(QKeyEvent *event)
{
    const bool browsing = !Query->isEditing();
    // Enter while browsing clicks OK. Enter while editing is swallowed: pressed is null, and the
    // base class never sees the key, so no default button fires mid-edit.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Other keys are mapped by the button set according to whether the query is browsing; unmapped
    // keys fall through to QDialog.
    QPushButton *pressed = enter ? (browsing ? button_Ok : nullptr)
                                 : m_buttons->forKey(event->key(), browsing);
    if (!pressed && !enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    // A mapped key whose button is disabled is consumed without effect.
    if (pressed && pressed->isEnabled())
        pressed->click();
}

} // namespace Orb
