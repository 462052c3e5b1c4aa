#pragma once
// 数据修复管理窗口: copies the data directory aside, then checks every table
// and rebuilds the damaged ones, listing what could not be repaired.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace Orb {

class TDataRebuildForm : public QDialog {
    Q_OBJECT
public:
    explicit TDataRebuildForm(QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *Label2;
    QProgressBar *PBProgressBar;
    QLabel *Label3;
    QPushButton *Button_ok;
    QPushButton *Button_Close;

    bool BackupBeforeRepair();
    void RepairAll();

private:
    void okClick();
};

} // namespace Orb
