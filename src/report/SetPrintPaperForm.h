#pragma once
// 自定义纸张大小设置窗口: a paper size of the user's own, in millimetres.

#include <QDialog>

class QSpinBox;

namespace Orb {

class TSetPrintPaperForm : public QDialog {
    Q_OBJECT
public:
    // 0 leaves a value empty.
    TSetPrintPaperForm(int widthMm, int heightMm, QWidget *parent = nullptr);
    int widthMm() const;
    int heightMm() const;

public slots:
    void accept() override;

private:
    QSpinBox *m_width;
    QSpinBox *m_height;
};

} // namespace Orb
