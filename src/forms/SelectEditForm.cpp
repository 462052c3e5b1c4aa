/*
 * A dialog that lists one value table, edits it in place and hands back the chosen row. Prepare
 * must run before the first show: it sets the query's SQL, field captions, update templates and
 * duplicate check. The first showEvent adds the user and date stamps and opens the query. Each
 * data source state change then swaps the search box for the bound edit. SelectEditValue runs the
 * dialog modally and reads the current row's value.
 */
#include "forms/SelectEditForm.h"

#include "components/LookupSql.h"
#include "components/OrbDataSource.h"
#include "components/OrbEdits.h"
#include "components/OrbNDBGrid.h"
#include "components/OrbQueryUnit.h"
#include "ui/DialogRunner.h"
#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "forms/ListEditButtons.h"
#include "data/Schema.h"
#include "forms/PickerWidgets.h"
#include "rights/WidgetTag.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace Orb {

namespace {

const QStringList kStamps{QStringLiteral("EDIT_NAME"), QStringLiteral("EDIT_DATE"),
                          QStringLiteral("CREATE_NAME"), QStringLiteral("CREATE_DATE")};

// The stamp columns the table has: a value table may hold its one column only,
// and a template naming a missing column would fail every save.
QStringList StampsOf(const QString &table)
{
    // A table absent from the schema keeps all four stamps.
    const TableDef *def = FindTable(table);
    QStringList stamps;
    for (const QString &s : kStamps)
        if (!def || def->column(s))
            stamps << s;
    return stamps;
}

struct Templates {
    QString insert, modify, remove;
};

Templates UpdateTemplates(const QString &table, const QString &column)
{
    const QStringList stamps = StampsOf(table);
    // For table T and column NAME with every stamp, the SET list is NAME = :NAME, EDIT_NAME =
    // :EDIT_NAME, EDIT_DATE, CREATE_NAME and CREATE_DATE likewise.
    QStringList sets{QStringLiteral("  ") + column + QStringLiteral(" = :") + column};
    for (const QString &s : stamps)
        sets << QStringLiteral("  ") + s + QStringLiteral(" = :") + s;
    // The row is found by its old value, so an edit that renames the value still updates the row
    // that held it.
    const QString where =
        QStringLiteral("WHERE\n  ") + column + QStringLiteral(" = :OLD_") + column;
    Templates t;
    t.modify = QStringLiteral("UPDATE ") + table + QStringLiteral("\nSET\n")
               + sets.join(QStringLiteral(",\n")) + QLatin1Char('\n') + where;
    const QStringList columns = QStringList{column} + stamps;
    // The insert lists the column and then the stamps in the same order, each bound to a parameter
    // of the same name.
    t.insert = QStringLiteral("INSERT INTO ") + table + QStringLiteral("\n  (")
               + columns.join(QStringLiteral(", ")) + QStringLiteral(")\nVALUES\n  (:")
               + columns.join(QStringLiteral(", :")) + QLatin1Char(')');
    t.remove = QStringLiteral("DELETE FROM ") + table + QLatin1Char('\n') + where;
    return t;
}

TFieldsData Shown(const QString &field, const QString &caption, const char *kind)
{
    TFieldsData f;
    f.FieldName = field;
    f.Caption = caption;
    f.DataKind = QLatin1String(kind);
    return f;
}

} // namespace

TSelectEditForm::TSelectEditForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SelectEditForm"));
    Query = new TOrbQuery(this);
    Query->setObjectName(QStringLiteral("Query"));
    DS = new TOrbDataSource(this);
    DS->setObjectName(QStringLiteral("DS"));
    DS->setDataSet(Query);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    OrbDBEdit1 = new TOrbDBEdit(this);
    OrbDBEdit1->setObjectName(QStringLiteral("OrbDBEdit1"));
    OrbEdit1 = new TOrbEdit(this);
    OrbEdit1->setObjectName(QStringLiteral("OrbEdit1"));
    SetWidgetTag(OrbEdit1, 100);     // the data source leaves the search box editable
    DBGrid = new TOrbNDBGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setDataSource(DS);

    // The buttons are made once with this dialog and its source. The pointers below are copies of
    // them.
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
    entry->addWidget(Label1);
    entry->addWidget(OrbDBEdit1, 1);
    entry->addWidget(OrbEdit1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(entry);
    layout->addWidget(DBGrid, 1);
    layout->addLayout(buttons.row());
    resize(720, 420);

    // Turns a member function into a slot that runs it inside Guarded.
    auto guarded = [this](void (TSelectEditForm::*slot)()) {
        return [this, slot] { Guarded([&] { (this->*slot)(); }); };
    };
    m_buttons->connectEditing(Query, OrbDBEdit1, DBGrid);
    // With no open query or no rows, Delete does nothing.
    connect(button_delete, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            if (Query->Active() && !Query->IsEmpty())
                Query->DeleteRecord();
        });
    });
    connect(button_save, &QPushButton::clicked, this, guarded(&TSelectEditForm::saveClick));
    connect(button_Ok, &QPushButton::clicked, this, guarded(&TSelectEditForm::okClick));
    connect(button_close, &QPushButton::clicked, this, &QWidget::close);
    connect(button_All, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            reopen(QStringLiteral("SELECT *  FROM ") + m_table + QStringLiteral(" ORDER BY ")
                   + m_column);
        });
    });
    connect(OrbEdit1, &QLineEdit::returnPressed, this, guarded(&TSelectEditForm::search));
    // A double-click goes through OK, so okClick's row check and Guarded apply.
    connect(DBGrid->view(), &QAbstractItemView::doubleClicked, button_Ok, &QPushButton::click);

    DS->OnStateChange = [this](TOrbDataSource *) { stateChanged(); };
    // Runs after every open, including searches and All, so captions and the 60-character first
    // column come back each time.
    Query->AfterOpen = [this](TOrbQuery *) {
        if (const TFieldsDataArray fields = Query->FieldsData())
            ShowFieldCaptions(DBGrid, *fields);
        SetDisplayWidth(DBGrid, 0, 60);
    };
    // While browsing, the search box follows the current row's value.
    Query->AfterScroll = [this](TOrbQuery *q) {
        if (!q->isEditing())
            OrbEdit1->setText(q->text(m_column));
    };
}

void TSelectEditForm::Prepare(const QString &column, const QString &caption,
                              const QString &table)
{
    m_column = column;
    m_caption = caption;
    m_table = table;
    Query->setTableName(table);
    Query->SQL = QStringLiteral("SELECT *  FROM ") + table + QStringLiteral(" ORDER BY ") + column;
    OrbDBEdit1->setDataSource(DS, column);
    setWindowTitle(caption + QStringLiteral("数据选择编辑窗口"));

    // The value column with the caller's caption, then the four stamps. ShowFieldCaptions skips
    // any of these missing from the result.
    const TFieldsDataArray fields = MakeArray<TFieldsData>(
        {Shown(column, caption, "C"),
         Shown(QStringLiteral("CREATE_NAME"), QStringLiteral("建档人员"), "C"),
         Shown(QStringLiteral("CREATE_DATE"), QStringLiteral("建档日期"), "D"),
         Shown(QStringLiteral("EDIT_NAME"), QStringLiteral("修改人员"), "C"),
         Shown(QStringLiteral("EDIT_DATE"), QStringLiteral("修改日期"), "D")});
    Query->SetFieldsData(fields);
    DBGrid->SetFieldsData(fields);

    const Templates t = UpdateTemplates(table, column);
    Query->InsertSQL = t.insert;
    Query->ModifySQL = t.modify;
    Query->DeleteSQL = t.remove;

    // A single condition on the column, a base query ending in WHERE, MustNotExist set and the
    // caption as the message prefix.
    TCheckData duplicate;
    duplicate.Conditions[0].FieldName = column;
    duplicate.Conditions[0].Column = column;
    duplicate.Conditions[0].Kind = QStringLiteral("C");
    duplicate.BaseSQL = QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table
                        + QStringLiteral(" WHERE ");
    duplicate.FieldName = column;
    duplicate.Message = caption + QStringLiteral("重复");
    duplicate.MustNotExist = true;
    Query->SetCheckData(MakeArray<TCheckData>({duplicate}));
}

void TSelectEditForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Setup and the first open happen on the first show only. Later shows keep the query as it is.
    if (m_opened)
        return;
    m_opened = true;
    Query->UserName = LogonUserName;
    Query->WorkDate = WorkDate;
    // A WorkDate written as YYYY-MM-DD gives YYYYMM, from characters 0-3 and 5-6.
    Query->MonthValue = WorkDate.left(4) + WorkDate.mid(5, 2);
    Query->SqlType = AppSqlType;
    Query->OwnSQL = true;
    TInsertData createName, createDate;
    createName.FieldName = QStringLiteral("CREATE_NAME");
    createName.Value = LogonUserName;
    createDate.FieldName = QStringLiteral("CREATE_DATE");
    createDate.Value = WorkDate;
    for (TInsertData *d : {&createName, &createDate})
        d->Kind = QStringLiteral("A");
    Query->SetInsertData(MakeArray<TInsertData>({createName, createDate}));
    // Each entry is the field name, an empty second member and the value.
    Query->SetEditData(MakeArray<TEditData>({{QStringLiteral("EDIT_NAME"), {}, LogonUserName},
                                             {QStringLiteral("EDIT_DATE"), {}, WorkDate}}));

    StartListSource(DS);
    // An open error is handled by Guarded instead of leaving showEvent. stateChanged then runs
    // even if the open raised no state change.
    Guarded([this] { Query->OpenQuery(); });
    stateChanged();
    DBGrid->setFocus();
}

void TSelectEditForm::stateChanged()
{
    const bool browsing = DS->browsing();
    Label1->setText(browsing ? QStringLiteral("按回车键进行查找") : m_caption);
    OrbEdit1->setVisible(browsing);
    OrbDBEdit1->setVisible(!browsing);
    if (browsing)
        OrbEdit1->setText(Query->text(m_column));
    // OK is enabled exactly when Add is.
    button_Ok->setEnabled(button_add->isEnabled());
}

void TSelectEditForm::reopen(const QString &sql)
{
    Query->CloseQuery();
    Query->SQL = sql;
    Query->OpenQuery();
}

void TSelectEditForm::search()
{
    // A search is ignored while a value is being added or edited.
    if (!DS->browsing())
        return;
    reopen(QStringLiteral("SELECT * FROM ") + m_table + QStringLiteral(" WHERE ") + m_column
           + QStringLiteral(" LIKE ") + ContainsPattern(OrbEdit1->text())
           + QStringLiteral(" ORDER BY ") + m_column);
}

void TSelectEditForm::saveClick()
{
    if (!Query->isEditing())
        return;
    // The edit's text is written into the field just before the save, and focus then goes back to
    // the grid.
    Query->setText(m_column, OrbDBEdit1->text());
    Query->SaveRecord();
    DBGrid->setFocus();
}

void TSelectEditForm::okClick()
{
    // OK is refused without a current row.
    if (!Query->Active() || Query->IsEmpty()) {
        ShowWarningOn(this, QStringLiteral("必须选择一个记录"));
        return;
    }
    accept();
}

void TSelectEditForm::reject()
{
    // Closing by Esc or the window is refused while editing.
    if (Query->isEditing()) {
        ShowWarningOn(this, QStringLiteral("必须保存或取消新增、修改的数据"));
        return;
    }
    QDialog::reject();
}

void TSelectEditForm::keyPressEvent(QKeyEvent *event)
{
    // forKey picks a button by key and browsing state. A null result passes the key on to QDialog.
    QPushButton *pressed = m_buttons->forKey(event->key(), DS->browsing());
    if (!pressed) {
        QDialog::keyPressEvent(event);
        return;
    }
    pressed->click();
}

bool SelectEditValue(const QString &column, const QString &caption, const QString &table,
                     QString &value, QWidget *parent)
{
    // The form lives on the stack and is destroyed on return. On cancel, value is left untouched.
    TSelectEditForm form(parent);
    form.Prepare(column, caption, table);
    if (RunModal(&form) != QDialog::Accepted)
        return false;
    value = form.Query->text(column);
    return true;
}

} // namespace Orb
