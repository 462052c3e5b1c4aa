#pragma once
// The documents or pictures of one employee: the list (员工电子文档保存浏览窗口,
// 员工图片资料保存浏览窗口) and the editor of one entry, whose button attaches
// a file while the entry is edited and views or exports it otherwise.

#include "forms/OrbAppPopForm.h"
#include "forms/OrbBasePopEditShowForm.h"
#include "personnel/EmployeeFiles.h"

class QLabel;

namespace Orb {

class TFindFormDialog;
class TOrbDBComboEdit;
class TOrbDBEdit;

class TSelectEmployeeFileForm : public TOrbAppPopForm {
    Q_OBJECT
public:
    TSelectEmployeeFileForm(const EmployeeFileKind &kind, const QString &employeeRecordId,
                            const QString &title, QWidget *owner = nullptr);

    QLabel *Label1;              // department and employee
    QPushButton *Button_View;

    void AddClick() override;
    void EditClick() override;
    void DeleteClick() override;
    void FindClick() override;
    // Views or exports the current entry.
    void ViewClick();

protected:
    void FirstShow() override;

private:
    void openEditor(bool add);

    const EmployeeFileKind &m_kind;
    QString m_owner;
    QString m_baseSql;
    QString m_order;
    TFindFormDialog *m_find;
};

class TEditEmployeeFileForm : public TOrbBasePopEditShowForm {
    Q_OBJECT
public:
    TEditEmployeeFileForm(const EmployeeFileKind &kind, const QString &employeeRecordId,
                          const QString &title, QWidget *owner = nullptr);

    bool StartAdd = false;
    QLabel *Label1;
    TOrbDBComboEdit *OrbDBComboEdit1;   // the title
    TOrbDBEdit *OrbDBEdit1;             // the note

    void AddClick() override;
    void SaveClick() override;
    // The title's button: attach while edited, else view or export.
    void ButtonClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void attach();

    const EmployeeFileKind &m_kind;
    QString m_owner;
    bool m_started = false;
};

// The documents or pictures list of the employee, modally.
void ShowEmployeeFiles(bool pictures, const QString &employeeRecordId, const QString &deptName,
                       const QString &employeeName, QWidget *parent);

// Asks 操作选择窗口 and views or exports the entry.
void ViewOrExportEntry(const EmployeeFileKind &kind, const QString &recordId,
                       const QString &title, QWidget *parent);

} // namespace Orb
