#pragma once
// 资金借贷记录管理窗口: the cashier's journal. The entries of the money type
// chosen in the tree that pass the find condition, in a grid laid out from
// SYS_MONEY_FIELD_TABLE with footers; entries are added and edited in the
// entry editor, verified through the status window and the posting, and
// deleted while unverified.

#include "cashier/JournalRules.h"
#include "cashier/MoneyFieldLayout.h"
#include "forms/OrbDForm.h"

class QLabel;
class QStackedLayout;
class QToolButton;
class QTreeWidgetItem;

namespace Orb {

class TFindFormDialog;
class TOrb3DLabel;
class TOrbNDBGrid;
class TOrbTreeView;
class TSelectMoneyTypeForm;
class TEditIntoOutMoneyForm;

class TMoneyIntoOutForm : public TOrbDForm {
    Q_OBJECT
public:
    explicit TMoneyIntoOutForm(QWidget *owner = nullptr);

    TOrbTreeView *OrbTreeView;
    TOrb3DLabel *Orb3DLabel1;
    TOrbNDBGrid *DBGrid1;
    QLabel *PanelShow;
    TFindFormDialog *FindFormDialog;
    QToolButton *button_closeNew;

    QString CurrentCode() const { return m_code; }
    QString FindCondition() const { return m_find; }
    const JournalLayout &Layout() const { return m_layout; }

    // Shows the entries `condition` selects (a WHERE condition of the
    // journal), titled `caption`, in place of the find window's choice. A
    // window not shown yet takes it at its first showing instead of asking;
    // an empty condition forgets what was preset.
    static void PresetFind(const QString &condition, const QString &caption);
    void ShowFound(const QString &condition, const QString &caption);

    void AddClick() override;
    void EditClick() override;
    void FindClick() override;
    void PrintClick() override;
    void CheckClick() override;

protected:
    void FirstShow() override;

private:
    void applyLayout();
    void installRecordRules();
    void runFind(bool atShowing);
    void readList();
    void nodeSelected(QTreeWidgetItem *node);
    void openEditor(int mode);
    void settingsClick();
    void restoreDefaultLayout();

    JournalLayout m_layout;
    JournalNumbering m_numbering;
    QString m_code;
    QString m_name;
    int m_level = 0;
    QString m_loaded;
    QString m_find;
    QString m_order;
    bool m_listReady = false;
    TSelectMoneyTypeForm *m_typePicker = nullptr;
    QStackedLayout *m_stack;
};

} // namespace Orb
