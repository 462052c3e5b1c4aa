#pragma once
// The editable list of the values offered for one user-defined text field:
// the values of its value table in a grid, added, edited and deleted in
// place, searched by a typed fragment; OK hands back the current row.

#include "forms/ListEditButtons.h"

#include <QDialog>
#include <optional>

class QLabel;
class QPushButton;

namespace Orb {

class TOrbDataSource;
class TOrbDBEdit;
class TOrbEdit;
class TOrbNDBGrid;
class TOrbQuery;

class TSelectEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectEditForm(QWidget *parent = nullptr);

    // The value table, its column and the field's caption: the query, its
    // record rules and update templates, the window caption.
    void Prepare(const QString &column, const QString &caption, const QString &table);

    TOrbDBEdit *OrbDBEdit1;     // the value being added or edited
    TOrbEdit *OrbEdit1;         // the fragment searched with Enter, while browsing
    QLabel *Label1;
    TOrbNDBGrid *DBGrid;
    QPushButton *button_add;
    QPushButton *button_edit;
    QPushButton *button_delete;
    QPushButton *button_save;
    QPushButton *button_cancel;
    QPushButton *button_Ok;
    QPushButton *button_close;
    QPushButton *button_All;
    TOrbQuery *Query;
    TOrbDataSource *DS;

public slots:
    // Refused while a value is being added or edited.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void stateChanged();
    void reopen(const QString &sql);
    void search();
    void saveClick();
    void okClick();
    std::optional<ListEditButtons> m_buttons;
    QString m_column, m_caption, m_table;
    bool m_opened = false;
};

// Shows the list of the value table; on OK `value` becomes the chosen value.
bool SelectEditValue(const QString &column, const QString &caption, const QString &table,
                     QString &value, QWidget *parent = nullptr);

} // namespace Orb
