#pragma once
// 支票打印窗口: the cheque's preview over the layout's scanned background,
// the layout's page offset and item positions to edit, a calibration print
// with the boxes, printing and PDF.

#include "cheques/ChequePrint.h"

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace Orb {

class TChequePrintForm : public QDialog {
    Q_OBJECT
public:
    TChequePrintForm(const ChequeLayout &layout, const ChequeFace &face, QWidget *parent);

    QLabel *ImagePreview;
    QDoubleSpinBox *SpinOffsetX;
    QDoubleSpinBox *SpinOffsetY;
    QCheckBox *CheckCalibrate;
    QCheckBox *CheckZeroMonths;
    QLineEdit *EditBackground;
    QTableWidget *GridItems;   // 项目 X Y 宽 高 字号, in mm and points

    // The layout as the window shows it now.
    ChequeLayout Layout() const;
    void SaveLayout();
    void PrintToPrinter();
    void PrintToPdf(const QString &fileName);

private:
    void refresh();
    void pickBackground();
    void choosePdf();
    ChequeLayout m_layout;
    ChequeFace m_face;
    bool m_loading = false;
};

// The face that shows every item's name in its place: for setting a layout
// up without a cheque.
ChequeFace SampleChequeFace();

} // namespace Orb
