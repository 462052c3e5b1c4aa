#pragma once
// 报表模板标题录入编辑选择窗口: the title a template is saved to the store under.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace Orb {

class TSavePrintTableForm : public QDialog {
    Q_OBJECT
public:
    explicit TSavePrintTableForm(const QString &title = QString(), QWidget *parent = nullptr);

    QString Title() const;

    QLineEdit *Edit_Title;
    QPushButton *Button_Ok;
    QPushButton *Button_Close;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void okClick();
};

} // namespace Orb
