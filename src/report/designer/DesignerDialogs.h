#pragma once
// The small dialogs of the report designer: the new table's size, the count
// of a vertical split, the borders, the diagonals and the colours of the
// selected cells. Each takes its preset in the constructor and hands back
// its values through getters after OK.

#include "report/ReportCell.h"

#include <QDialog>

class QCheckBox;
class QSpinBox;
class QComboBox;
class QPushButton;

namespace Orb {

class TfrmNewTable : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewTable(QWidget *parent = nullptr);
    int rows() const;
    int columns() const;

private:
    QSpinBox *m_rows;
    QSpinBox *m_columns;
};

class TVSplitForm : public QDialog {
    Q_OBJECT
public:
    explicit TVSplitForm(QWidget *parent = nullptr);
    int count() const;

private:
    QSpinBox *m_count;
};

class TBorderForm : public QDialog {
    Q_OBJECT
public:
    // Preset from the focused cell.
    explicit TBorderForm(const TReportCell &cell, QWidget *parent = nullptr);
    CellBorder left() const { return border(0); }
    CellBorder top() const { return border(1); }
    CellBorder right() const { return border(2); }
    CellBorder bottom() const { return border(3); }

private:
    CellBorder border(int side) const;
    void tickAll(bool on);

    QCheckBox *m_lines[4];
    QComboBox *m_widths[4];
};

class TDiagonalForm : public QDialog {
    Q_OBJECT
public:
    explicit TDiagonalForm(qint32 bits, QWidget *parent = nullptr);
    qint32 bits() const;

private:
    QCheckBox *m_boxes[6];
};

class TColorForm : public QDialog {
    Q_OBJECT
public:
    // Colours as Windows colour values (0x00BBGGRR).
    TColorForm(qint32 textColor, qint32 backColor, QWidget *parent = nullptr);
    qint32 textColor() const { return m_text; }
    qint32 backColor() const { return m_back; }

private:
    void pick(qint32 &color);
    void showColors();

    qint32 m_text;
    qint32 m_back;
    QPushButton *m_textButton;
    QPushButton *m_backButton;
};

} // namespace Orb
