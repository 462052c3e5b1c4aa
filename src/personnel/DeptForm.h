#pragma once
// 公司部门资料录入编辑窗口: the company record and its tree of departments.
// The root node shows the company panel, a department node the department
// panel; saving the company renames the main window after it. The print
// button lists the selected subtree in the fixed-report preview.

#include "cashier/CodeTreeForm.h"

class QStackedWidget;

namespace Orb {

class TDeptForm : public TCodeTreeForm {
    Q_OBJECT
public:
    explicit TDeptForm(QWidget *owner = nullptr);

    QStackedWidget *Panels;
    QFrame *Panel5;   // the company
    QFrame *Panel4;   // a department
    TOrbDBEdit *OrbDBEdit_COMPANY_NAME;
    TOrbDBEdit *OrbDBEdit_DEPT_NAME;
    TOrbDBEdit *OrbDBEdit_DEPT_PHONE;
    TOrbDBEdit *OrbDBEdit_ORDER_ID;
    TOrbDBEdit *OrbDBEdit_DEPT_NOTE;

    void AddClick() override;
    void EditClick() override;
    void SaveClick() override;
    void PrintClick() override;

    // True while the company record is being edited.
    bool CompanyEdit() const { return m_companyEdit; }

private:
    QFrame *companyPanel();
    QFrame *departmentPanel();
    void showPanelOfNode();
    void saveCompany();

    QWidget *m_owner;
    bool m_companyEdit = false;
};

} // namespace Orb
