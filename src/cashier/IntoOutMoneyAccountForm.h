#pragma once
// 资金账号台账管理窗口: the day or month ledger of the account chosen in the
// tree (all accounts at the root), each mode with its own find condition,
// beside a chart of the running balances it lists. Rows are corrected in
// the row editors, verified through the status window, printed, and the
// verified entries behind a row are listed.

#include "cashier/LedgerRules.h"
#include "forms/OrbDForm.h"

class QLabel;
class QRadioButton;
class QSplitter;
class QStackedLayout;
class QToolButton;
class QTreeWidgetItem;

namespace Orb {

class TBalanceChart;
class TFindFormDialog;
class TOrb3DLabel;
class TOrbNDBGrid;
class TOrbTreeView;
class TSelectMonthForm;

class TIntoOutMoneyAccountForm : public TOrbDForm {
    Q_OBJECT
public:
    explicit TIntoOutMoneyAccountForm(QWidget *owner = nullptr);

    TOrbTreeView *OrbTreeView;
    TOrb3DLabel *Orb3DLabel1;
    TOrbNDBGrid *DBGrid1;   // day rows
    TOrbNDBGrid *DBGrid2;   // month rows
    QRadioButton *RadioButton3;
    QRadioButton *RadioButton4;
    QToolButton *SpeedButton1;
    QToolButton *Button_Other;
    QLabel *PanelShow;
    TFindFormDialog *FindFormDialog;
    TOrbQuery *QyMonth;
    TOrbDataSource *DSMonth;
    TBalanceChart *BalanceChart;

    LedgerMode Mode() const { return m_mode; }
    TOrbQuery *CurrentQuery() const;
    TOrbNDBGrid *CurrentGrid() const;
    QString CurrentCode() const { return m_code; }
    const LedgerLayout &Layout(LedgerMode mode) const { return m_layouts[int(mode)]; }

    void AddClick() override;
    void EditClick() override;
    void DeleteClick() override;
    void FindClick() override;
    void PrintClick() override;
    void CheckClick() override;
    void FirstClick() override;
    void PriorClick() override;
    void NextClick() override;
    void LastClick() override;

protected:
    void FirstShow() override;

private:
    void buildControls();
    void prepareQuery(TOrbQuery *query, TOrbNDBGrid *grid, TOrbDataSource *source,
                      LedgerMode mode);
    void setMode(LedgerMode mode);
    bool runFind(bool atOpening);
    void readList();
    void refreshChart();
    void nodeSelected(QTreeWidgetItem *node);
    void openEditor(int mode);
    void showEntries();
    void settingsClick();
    bool hasRows() const;
    QList<TFieldsData> FindFields(LedgerMode mode) const;

    LedgerLayout m_layouts[2];
    QString m_find[2];
    QString m_label[2];
    int m_findLoaded = -1;   // the mode whose columns the find dialog holds
    LedgerMode m_mode = LedgerMode::Day;
    QString m_code;
    QString m_name;
    bool m_opening = true;
    bool m_browsing = false;   // an editor opened by a double-click is up
    TSelectMonthForm *m_monthPicker = nullptr;
    QStackedLayout *m_stack;
    QSplitter *m_split;
    static constexpr int kChartLeast = 160;
    void fitGridBesideChart();
};

} // namespace Orb
