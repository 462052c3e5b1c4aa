/*
 * Sets up the editor of the money type tree. TypeSettings gives the shared code-tree form its
 * table, key and name fields, the four-level limit and the refusal texts. The constructor then
 * adds the record editors, the field list and the checks before opening the tree.
 */
#include "cashier/MoneyIntoOutTypeForm.h"

#include "components/OrbComboBoxes.h"
#include "components/OrbEdits.h"
#include "components/OrbQueryUnit.h"

namespace Orb {

// Each item leads with its row number in the cash-flow statement, followed by its caption; the
// list fills the CASH_FLOWS combo box below.
QStringList CashFlowItems()
{
    return {QStringLiteral("2销售商品、提供劳务收到的现金"),
            QStringLiteral("3收到的税费返还"),
            QStringLiteral("4收到的其他与经营活动有关的现金"),
            QStringLiteral("6购买商品、接受劳务支付的现金"),
            QStringLiteral("7支付给职工以及为职工支付的现金"),
            QStringLiteral("8支付的各项税费"),
            QStringLiteral("9支付的其他与经营活动有关的现金"),
            QStringLiteral("13收回投资所收到的现金"),
            QStringLiteral("14其中：出售子公司所收到的现金"),
            QStringLiteral("15取得投资收益所收到的现金"),
            QStringLiteral("16处置固定资产、无形资产和其他长期资产收回的现金净额"),
            QStringLiteral("17收到的其他与投资活动有关的现金"),
            QStringLiteral("19购建固定资产、无形资产和其他长期资产所支付的现金"),
            QStringLiteral("20投资所支付的现金"),
            QStringLiteral("21其中：购买子公司所支付的现金"),
            QStringLiteral("22支付的与其他与投资活动有关的现金"),
            QStringLiteral("26吸收投资所收到的现金"),
            QStringLiteral("27借款所收到的现金"),
            QStringLiteral("28收到的其他与筹资活动有关的现金"),
            QStringLiteral("30偿还债务所支付的现金"),
            QStringLiteral("31分配股利、利润或偿付利息所支付的现金"),
            QStringLiteral("32支付的其他与筹资活动有关的现金")};
}

namespace {

TCodeTreeSettings TypeSettings()
{
    TCodeTreeSettings s;
    s.table = QStringLiteral("ORB_MONEY_INTO_OUT_TYPE_TABLE");
    s.idField = QStringLiteral("MONEY_TYPE_ID");
    s.nameField = QStringLiteral("MONEY_TYPE_NAME");
    s.rootCaption = QStringLiteral("借贷科目");
    // The four-level limit here matches the deepest level the cashier type tree asks for children
    // on.
    s.maxLevel = 4;
    s.levelRefusal = QStringLiteral("借贷科目只能有四级");
    s.childrenRefusal = QStringLiteral("请先删除该借贷科目的下级借贷科目");
    // The statement ends at an open quote, so the type's code and a closing quote must be appended
    // before it runs. A nonzero count refuses the deletion with the text beside it.
    s.usages = {{QStringLiteral("SELECT COUNT(MONEY_TYPE_ID) FROM ORB_INTO_OUT_MONEY_TABLE "
                                "WHERE MONEY_TYPE_ID ='"),
                 QStringLiteral("有该借贷科目的收支记录，该借贷科目不能删除")}};
    return s;
}

} // namespace

TMoneyIntoOutTypeForm::TMoneyIntoOutTypeForm(QWidget *owner)
    : TCodeTreeForm(TypeSettings(), owner)
{
    setObjectName(QStringLiteral("MoneyIntoOutTypeForm"));
    setWindowTitle(QStringLiteral("资金借贷科目录入编辑窗口"));
    ComposeName = QStringLiteral("基本数据录入编辑");
    ProgramName = QStringLiteral("资金借贷科目录入编辑");

    // Name, note and order number are bound edits. ORDER_ID takes integers only and orders sibling
    // types in the tree.
    OrbDBEdit1 = BoundEdit("OrbDBEdit1", "MONEY_TYPE_NAME");
    OrbDBEdit2 = BoundEdit("OrbDBEdit2", "NOTE");
    OrbDBEdit3 = BoundEdit("OrbDBEdit3", "ORDER_ID", etInteger);
    OrbDBComboBox1 = new TOrbDBComboBox(RecordPanel);
    OrbDBComboBox1->setObjectName(QStringLiteral("OrbDBComboBox1"));
    OrbDBComboBox1->addItems(CashFlowItems());
    OrbDBComboBox1->setDataSource(DS, QStringLiteral("CASH_FLOWS"));
    // Money moved between the company's own accounts: the daily fund report
    // can show it apart from what came in and went out.
    OrbDBComboBox2 = new TOrbDBComboBox(RecordPanel);
    OrbDBComboBox2->setObjectName(QStringLiteral("OrbDBComboBox2"));
    OrbDBComboBox2->addItems({QStringLiteral("否"), QStringLiteral("是")});
    OrbDBComboBox2->setDataSource(DS, QStringLiteral("INTERNAL_TRANSFER"));
    AddRow(QStringLiteral("借贷科目"), OrbDBEdit1);
    AddRow(QStringLiteral("备注"), OrbDBEdit2);
    AddRow(QStringLiteral("序号"), OrbDBEdit3);
    AddRow(QStringLiteral("现金流量表项目"), OrbDBComboBox1);
    AddRow(QStringLiteral("内部转账"), OrbDBComboBox2);
    AddStampStrip();
    NameEdit = OrbDBEdit1;
    Query->ActiveControl = QStringLiteral("OrbDBEdit1");

    Query->SetFieldsData(TreeFieldsData(QStringLiteral("MONEY_TYPE_ID"),
                                        QStringLiteral("MONEY_TYPE_NAME"),
                                        QStringLiteral("借贷科目")));
    // The checks look up type ids in the same type table and are given the order edit.
    Query->SetCheckData(MakeArray(TreeChecks(
        QStringLiteral("SELECT MONEY_TYPE_ID FROM ORB_MONEY_INTO_OUT_TYPE_TABLE WHERE "),
        QStringLiteral("MONEY_TYPE_ID"), OrbDBEdit3)));
    // OpenTree comes last, after the editors, the field list and the checks are all in place.
    OpenTree();
}

} // namespace Orb
