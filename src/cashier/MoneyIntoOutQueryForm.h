#pragma once
// 资金借贷数据统计报表窗口: for the money type chosen in the tree, the totals
// of the entries booked on it and of each child type's subtree under the
// find condition, computed afresh and held in memory only, beside a bar
// chart of in and out per row. The entries behind a row are listed in
// 资金借贷明细显示窗口.

#include "components/RecordRules.h"
#include "forms/ExcelFields.h"
#include "forms/OrbDForm.h"

class QToolButton;
class QTreeWidgetItem;

namespace Orb {

class TFindFormDialog;
class TInOutChart;
class TOrb3DLabel;
class TOrbNDBGrid;
class TOrbThread;
class TOrbTreeView;

class TMoneyIntoOutQueryForm : public TOrbDForm {
    Q_OBJECT
public:
    explicit TMoneyIntoOutQueryForm(QWidget *owner = nullptr);

    TOrbTreeView *OrbTreeView;
    TOrb3DLabel *Orb3DLabel1;
    TOrbNDBGrid *DBGrid1;
    QToolButton *SpeedButton4;
    TFindFormDialog *FindFormDialog;
    TOrbThread *OrbThread;
    TInOutChart *InOutChart;

    QString CurrentCode() const { return m_code; }
    QString FindCondition() const { return m_find; }
    const TExcelFieldArray &PrintFields() const { return m_printFields; }
    // Runs the statistics for the current type (also after a find or a selection).
    void Compute();

    void FindClick() override;
    void PrintClick() override;

protected:
    void FirstShow() override;

private:
    void buildControls();
    void buildFields();
    bool runFind(bool atShowing);
    void nodeSelected(QTreeWidgetItem *node);
    void showEntries();

    QString m_code;
    QString m_find;
    bool m_suspended = true;
    TExcelFieldArray m_printFields;
    QList<TFieldsData> m_findFields;
};

} // namespace Orb
