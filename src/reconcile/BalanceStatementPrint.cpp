#include "reconcile/BalanceStatementPrint.h"

#include "data/Messages.h"
#include "data/MoneyText.h"
#include "data/ReplacingFile.h"
#include "data/RunTime.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace Orb {

namespace {

struct Row {
    QString caption;
    QString amount;
    bool bold = false;
};

// One side: its balance, the two classes with their items, the adjusted balance.
QList<Row> Side(const BalanceStatement &s, bool book)
{
    QList<Row> rows;
    rows << Row{book ? QStringLiteral("企业银行存款日记账余额") : QStringLiteral("银行对账单余额"),
                FormatMoney(book ? s.bookBalance : s.bankBalance), true};
    const ItemClass add = book ? ItemClass::BankInBookNot : ItemClass::BookInBankNot;
    const ItemClass less = book ? ItemClass::BankOutBookNot : ItemClass::BookOutBankNot;
    for (const auto &[c, sign] : {qMakePair(add, QStringLiteral("加：")), qMakePair(less, QStringLiteral("减："))}) {
        rows << Row{sign + ItemClassText(c), FormatMoney(s.sum(c)), true};
        for (const OutstandingItem &i : s.items[int(c)])
            rows << Row{QStringLiteral("    ") + i.date.toString(Qt::ISODate) + QLatin1Char(' ') + i.text,
                        FormatMoney(i.amount)};
    }
    rows << Row{QStringLiteral("调节后的存款余额"), FormatMoney(book ? s.bookAdjusted() : s.bankAdjusted()), true};
    return rows;
}

} // namespace

void PaintBalanceStatement(QPagedPaintDevice &device, QPainter &painter, const BalanceStatement &s)
{
    const QRectF full = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const QRectF page(0, 0, full.width(), full.height());
    const double unit = page.height() / 70.0;
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(qRound(unit * 2));
    painter.setFont(font);
    double y = page.top();
    painter.drawText(QRectF(page.left(), y, page.width(), unit * 3), Qt::AlignCenter,
                     QStringLiteral("银行存款余额调节表"));
    y += unit * 3.5;
    font.setPixelSize(qRound(unit * 0.9));
    painter.setFont(font);
    const auto infoLine = [&](const QString &left, const QString &right) {
        const QRectF r(page.left(), y, page.width(), unit * 1.4);
        painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, left);
        painter.drawText(r, Qt::AlignRight | Qt::AlignVCenter, right);
        y += unit * 1.5;
    };
    infoLine(QStringLiteral("单位名称：") + CompanyTitle,
             QStringLiteral("对账日期：") + s.date.toString(QStringLiteral("yyyy年MM月dd日")));
    infoLine(QStringLiteral("资金账号：") + s.accountName
                 + (s.bankName.isEmpty() ? QString() : QStringLiteral("    开户银行：") + s.bankName)
                 + QStringLiteral("    账号：") + s.bankAccountNumber,
             QStringLiteral("单位：元"));
    y += unit * 0.3;

    const QList<Row> left = Side(s, true);
    const QList<Row> right = Side(s, false);
    const double half = page.width() / 2;
    const double amountWidth = half * 0.3;
    const int count = int(std::max(left.size(), right.size()));
    const auto cell = [&](double x, double width, const QString &text, Qt::Alignment align, bool bold) {
        const QRectF r(x, y, width, unit * 1.6);
        painter.drawRect(r);
        QFont f = font;
        f.setBold(bold);
        painter.setFont(f);
        painter.drawText(r.adjusted(unit * 0.3, 0, -unit * 0.3, 0), align | Qt::AlignVCenter, text);
    };
    const auto paintSide = [&](double x, const Row &row) {
        cell(x, half - amountWidth, row.caption, Qt::AlignLeft, row.bold);
        cell(x + half - amountWidth, amountWidth, row.amount, Qt::AlignRight, row.bold);
    };
    for (int i = 0; i < count; ++i) {
        // The adjusted balances share the last line of the table.
        const bool last = i == count - 1;
        const Row l = last ? left.last() : (i < left.size() - 1 ? left.at(i) : Row{});
        const Row r = last ? right.last() : (i < right.size() - 1 ? right.at(i) : Row{});
        paintSide(page.left(), l);
        paintSide(page.left() + half, r);
        y += unit * 1.6;
        if (y > page.bottom() - unit * 4 && !last) {
            device.newPage();
            y = page.top();
        }
    }
    painter.setFont(font);
    y += unit * 2;
    const double third = page.width() / 3;
    const QStringList signers{QStringLiteral("编制："), QStringLiteral("审核："), QStringLiteral("日期：")};
    for (int i = 0; i < signers.size(); ++i)
        painter.drawText(QRectF(page.left() + third * i, y, third, unit * 1.4), Qt::AlignLeft | Qt::AlignVCenter,
                         signers.at(i));
}

bool PrintBalanceStatementPdf(const BalanceStatement &s, const QString &fileName)
{
    ReplacingFile file(fileName);
    bool written = file.open();
    if (written) {
        QPdfWriter pdf(&file.device());
        pdf.setTitle(QStringLiteral("银行存款余额调节表"));
        pdf.setResolution(300);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        QPainter painter;
        written = painter.begin(&pdf);
        if (written) {
            PaintBalanceStatement(pdf, painter, s);
            written = painter.end();
        }
    }
    if (!written || !file.commit()) {
        ShowWarning(QStringLiteral("无法写入文件：") + fileName);
        return false;
    }
    return true;
}

} // namespace Orb
