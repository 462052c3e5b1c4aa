#pragma once
// 数据删除选择窗口: deletes the journal and ledgers of a year or of one fund
// account, all employees, or all business data, then packs the tables.

#include "forms/OrbBaseForm.h"
#include "maintenance/DeleteData.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;

namespace Orb {

class TDeleteDataForm : public TOrbBaseForm {
    Q_OBJECT
public:
    explicit TDeleteDataForm(QWidget *owner = nullptr);

    QGroupBox *RadioGroup1;
    QButtonGroup *RadioItems;
    QPushButton *Button_ok;
    QPushButton *Button_Close;

protected:
    void FirstShow() override;

private:
    void okClick();
    // The statements of the chosen item, or none when the user withdrew.
    QStringList chosenStatements(int item);
    // Counts what the choice deletes and asks; says so when there is nothing.
    bool confirmCounted(TDeleteChoice choice, const QString &value, const QString &what);
    bool Ask(const QString &question);
};

} // namespace Orb
