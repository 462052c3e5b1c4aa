#pragma once
// 资金借贷科目选择窗口: picks a money type from the tree. A window keeps one
// instance and shows it again and again; the tree and its selection stay
// between showings.

#include "cashier/EnterDialog.h"

class QPushButton;
class QTreeWidgetItem;

namespace Orb {

class TOrbTreeView;

class TSelectMoneyTypeForm : public TEnterDialog {
    Q_OBJECT
public:
    explicit TSelectMoneyTypeForm(QWidget *parent = nullptr);

    // The chosen type; the root 'G001' and "借贷科目" until another is chosen.
    QString MoneyTypeID() const { return m_code; }
    QString MoneyTypeName() const { return m_name; }

    TOrbTreeView *OrbTreeView;
    QPushButton *Button_ok;
    QPushButton *Button_Close;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void choose(QTreeWidgetItem *node);
    void okClick();

    QString m_code;
    QString m_name;
};

} // namespace Orb
