#pragma once
// 员工资料录入编辑窗口: the employees of the department chosen in the tree
// (its sub-departments included) that pass the find condition, in a grid
// laid out from SYS_EMPLOYEE_FIELD_TABLE. Employees are added and edited in
// the employee editor, moved to another department, deleted together with
// their documents and pictures, and printed through the print-table window.

#include "forms/OrbDForm.h"
#include "personnel/EmployeeLayout.h"

class QLabel;
class QPushButton;
class QStackedLayout;
class QTreeWidgetItem;

namespace Orb {

class TFindFormDialog;
class TOrb3DLabel;
class TOrbNDBGrid;
class TOrbTreeView;

class TEmployeeForm : public TOrbDForm {
    Q_OBJECT
public:
    explicit TEmployeeForm(QWidget *owner = nullptr);

    TOrbTreeView *OrbTreeView;
    TOrb3DLabel *Orb3DLabel1;
    TOrbNDBGrid *DBGrid1;
    QLabel *PanelShow;
    QPushButton *SpeedButton2;   // 相关电子文档资料
    QPushButton *SpeedButton3;   // 相关图片资料
    TFindFormDialog *FindFormDialog;

    QString CurrentCode() const { return m_code; }
    QString FindCondition() const { return m_find; }
    const EmployeeLayout &Layout() const { return m_layout; }

    void AddClick() override;
    void EditClick() override;
    void DeleteClick() override;
    void FindClick() override;
    void PrintClick() override;
    void CheckClick() override;   // 移动

protected:
    void FirstShow() override;

private:
    void applyLayout();
    void installRecordRules();
    void readList();
    void nodeSelected(QTreeWidgetItem *node);
    bool treeHasDepartments() const;
    void openEditor(int mode);
    void doubleClicked();
    void settingsClick();
    void filesClick(bool pictures);
    void findPopup(QString &value, QString &id, QString &fieldName);

    EmployeeLayout m_layout;
    bool m_autoNumber = false;
    QString m_code;
    int m_level = 0;
    QString m_loaded;
    QString m_find;
    QString m_order;
    bool m_listReady = false;
    QStackedLayout *m_stack;
};

} // namespace Orb
