#pragma once
// TUserForm "用户管理": a system user keeps the users on the page "用户列表" and
// grants their rights per program on the page "用户权限".

#include "forms/OrbDForm.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

namespace Orb {

class TOrbDBComboBox;
class TOrbDBEdit;
class TOrbNDBGrid;
class TOrbPageControl;

class TUserForm : public TOrbDForm {
    Q_OBJECT
public:
    explicit TUserForm(QWidget *owner = nullptr);
    // Removes the layout rows of users that no longer exist.
    ~TUserForm() override;

    TOrbPageControl *PageControl1;
    TOrbNDBGrid *DBGrid1;
    TOrbDBEdit *OrbDBEdit_USE_ID;
    TOrbDBEdit *OrbDBEdit_USE_NAME;
    TOrbDBComboBox *OrbDBComboBox_STOP_RIGHT;
    TOrbDBEdit *OrbDBEdit_NOTE;

    QListWidget *OrbDBListBoxUser;
    QComboBox *OrbDBComboBoxCompose;
    QListWidget *OrbDBListBoxProgram;
    QWidget *Panel6;
    QPushButton *SpeedButton3;   // 全选
    QPushButton *SpeedButton4;   // 反选
    QCheckBox *CB1;              // 编辑: ADD_RIGHT
    QCheckBox *CB2;              // 浏览: BROWSE_RIGHT
    QCheckBox *CB3;              // 打印: PRINT_RIGHT
    QCheckBox *CB4;              // 审核: VERIFY_RIGHT

    void AddClick() override;
    void EditClick() override;
    void DeleteClick() override;
    void SaveClick() override;
    void CancelClick() override;
    void FindClick() override;
    void PrintClick() override;

protected:
    void FirstShow() override;

private:
    void buildListPage(QWidget *page);
    void buildRightsPage(QWidget *page);
    void setRecordRules();
    void pageChanged(int index);
    void setEditingKeys(bool editing);

    // The rights page.
    void loadUsers();
    void loadPrograms();
    void listClicked(bool userList);
    void choiceChanged();
    void clearBoxes();
    void refreshBoxes();
    void boxClicked(QCheckBox *box);
    void setBox(QCheckBox *box, bool checked);
    void storeRight(QCheckBox *box);
    void selectAll();
    void invert();

    bool m_adding = false;
    QString m_firstPassword;   // of the user being added, told once saved
    bool m_refreshing = false;
    bool m_userClicked = false;
    bool m_programClicked = false;
    QString m_shown;   // user, group and program the boxes show
};

} // namespace Orb
