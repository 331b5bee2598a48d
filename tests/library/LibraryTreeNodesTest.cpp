#include <gtest/gtest.h>

#include "library/LibraryTreeNodes.h"
#include "tests/library/LibraryFixture.h"

namespace {

// A node written as "<kind letter>:<text>" with two leading blanks for a child, so a whole tree
// compares as one list: T trade, I item, P placeholder, A add-trade.
QStringList Describe(const LibraryTreeLayout& layout) {
    QStringList out;
    for (const LibraryTreeNode& n : layout.nodes) {
        const char* kind = n.kind == LibraryNodeKind::Trade ? "T"
                           : n.kind == LibraryNodeKind::Item ? "I"
                           : n.kind == LibraryNodeKind::Placeholder ? "P"
                                                                    : "A";
        out.append(QString(n.parent < 0 ? "" : "  ") + kind + ":" + n.text);
    }
    return out;
}

struct TreeCase {
    const char* name;
    QList<QPair<QString, QString>> items;
    LibraryTreeVariant variant;
    QStringList nodes;
    QList<int> itemNode;  // node index per item
    QList<int> hitNode;
};

const TreeCase kTreeCases[] = {
    // The second placeholder shares the node inserted last before it (B) for the table, while a
    // search hit of it names the run's placeholder node, never B.
    {"placeholders in a run",
     {{"油漆", "A"}, {"油漆", "自定义"}, {"油漆", "B"}, {"油漆", "自定义项目"}},
     LibraryTreeVariant::Pane,
     {"T:油漆", "  I:A", "  P:添加定额", "  I:B", "A:添加工程类"},
     {1, 2, 3, 3},
     {1, 2, 3, 2}},
    {"two runs of one trade",
     {{"油漆", "A"}, {"水电", "C"}, {"油漆", "D"}, {"油漆", "自定义"}},
     LibraryTreeVariant::Pane,
     {"T:油漆", "  I:A", "T:水电", "  I:C", "T:油漆", "  I:D", "  P:添加定额", "A:添加工程类"},
     {1, 3, 5, 6},
     {1, 3, 5, 6}},
    // A placeholder right after its trade node: a later one shares the placeholder node itself.
    {"run starting with placeholders",
     {{"木作", "自定义"}, {"木作", "自定义"}, {"木作", "E"}},
     LibraryTreeVariant::Pane,
     {"T:木作", "  P:添加定额", "  I:E", "A:添加工程类"},
     {1, 1, 2},
     {1, 1, 2}},
    {"empty library", {}, LibraryTreeVariant::Pane, {"A:添加工程类"}, {}, {}},
    {"preview variant",
     {{"油漆", "A"}, {"油漆", "自定义"}, {"油漆", "自定义"}},
     LibraryTreeVariant::Preview,
     {"T:油漆", "  I:A", "  P:补充新工艺"},
     {1, 2, 2},
     {1, 2, 2}},
};

TEST(LibraryTreeNodes, NodeListsAndItemNodes) {
    for (const TreeCase& c : kTreeCases) {
        SCOPED_TRACE(c.name);
        const LibraryTreeLayout layout = BuildLibraryTree(MakeLibrary(c.items), c.variant);
        EXPECT_EQ(Describe(layout), c.nodes);
        EXPECT_EQ(layout.itemNode, c.itemNode);
        EXPECT_EQ(layout.hitNode, c.hitNode);
    }
}

TEST(LibraryTreeNodes, TradeNamesFollowTradeNodes) {
    const auto layout = BuildLibraryTree(MakeLibrary({{"油漆", "A"}, {"水电", "C"}, {"油漆", "D"}}),
                                         LibraryTreeVariant::Pane);
    EXPECT_EQ(layout.tradeNames, QStringList({"油漆", "水电", "油漆"}));
}

TEST(LibraryTreeNodes, PaddingAndIcons) {
    const auto layout = BuildLibraryTree(MakeLibrary({{"油漆", "A"}}), LibraryTreeVariant::Pane);
    EXPECT_EQ(PaddedNodeText(layout.nodes[0]), "油漆" + QString(52, u' '));
    EXPECT_EQ(PaddedNodeText(layout.nodes[1]), "A" + QString(50, u' '));
    EXPECT_EQ(PaddedNodeText(layout.nodes[2]), "添加工程类" + QString(52, u' '));
    EXPECT_EQ(NodeIconValue(LibraryNodeKind::Trade), "tree2.alltask");
    EXPECT_EQ(NodeIconValue(LibraryNodeKind::Item), "tree2.downloaded");
    EXPECT_EQ(NodeIconValue(LibraryNodeKind::Placeholder), "tree2.additem");
}

}  // namespace
