#pragma once
// 报表模板资料录入编辑窗口: the stored templates of one group and kind, whose
// titles are added, edited and deleted in place; OK hands back the chosen
// template (the designer opens it).

#include "forms/ListEditButtons.h"

#include <QDialog>
#include <optional>

class QLabel;
class QPushButton;

namespace Orb {

class TOrbDataSource;
class TOrbDBEdit;
class TOrbNDBGrid;
class TOrbQuery;

class TSavePrintTableEditForm : public QDialog {
    Q_OBJECT
public:
    // The group (PRINT_INDEX) and kind (PRINT_TYPE) whose templates are listed.
    TSavePrintTableEditForm(const QString &groupKey, const QString &kind,
                            QWidget *parent = nullptr);

    QString PrintId() const;
    QString PrintName() const;

    TOrbDBEdit *OrbDBEdit_PRINT_NAME;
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
    // Refused while a title is being added or edited.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void prepareQuery();
    void connectButtons();
    void readList();
    void deleteClick();
    void saveClick();
    void okClick();
    std::optional<ListEditButtons> m_buttons;
    QString m_group, m_kind;
    bool m_opened = false;
};

} // namespace Orb
