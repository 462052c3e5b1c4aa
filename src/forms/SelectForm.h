#pragma once
// 数据选择窗口: the rows of a query in a grid, one of them chosen. The caller
// sets the SQL of Query_Select and the fields data, shows the window through
// RunModal and, after OK, reads the chosen row as the query's current row.

#include "components/RecordRules.h"

#include <QDialog>

class QPushButton;

namespace Orb {

class TOrbDataSource;
class TOrbNDBGrid;
class TOrbQuery;

class TSelectForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectForm(QWidget *parent = nullptr);

    TOrbQuery *Query_Select;
    TOrbDataSource *Source_Select;
    TOrbNDBGrid *DBGrid;
    QPushButton *Button_OK;
    QPushButton *Button_Cancel;

    // Captions and hidden columns of the result, given to the query and the grid.
    void SetFieldsData(TFieldsDataArray fields);
    // The grid in the edit colour (the value look-ups ask for it).
    bool EditColorGrid = false;

protected:
    // Opens the query when the caller has not, sizes the columns, focuses the grid.
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyWidths();
    TFieldsDataArray m_fields;
};

} // namespace Orb
