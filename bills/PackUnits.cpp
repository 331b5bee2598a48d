/*
 * Finds the pack a material is bought in by walking one constant rule table from the top.
 * LookupPackUnit first turns away units that are packs in themselves, then takes the first rule
 * whose name test and unit test both pass and answers from that rule alone. The order of the table
 * therefore carries meaning: a rule limited to certain units stands before the one that takes the
 * same names in any unit.
 */
#include "bills/PackUnits.h"

#include <algorithm>
#include <iterator>

namespace {

enum class NameTest {
    Equals,            // the whole name is one of `names`
    Contains,          // the name holds `names[0]`
    LineCutPiece,      // holds "线" and "切件"
    // Leaving out 管 lets a name such as 线管 fall through to its own rule further down, counted by
    // the 根, instead of ending here as a roll of wire.
    LineWithoutPipe,   // holds "线" and not "管"
};

enum class UnitTest {
    Any,
    Is,  // the unit is one of `units`
};

// The longest lists in the table have four entries; a fifth does not compile until this grows.
constexpr int kMaxAlternatives = 4;
using Alternatives = const char16_t* [kMaxAlternatives];  // unused places stay null

struct PackRule {
    NameTest nameTest;
    Alternatives names;
    UnitTest unitTest;
    Alternatives units;
    double factor;         // unused when `pack` is empty
    // Must not be null, since the lookup reads its first character unchecked.
    const char16_t* pack;  // empty: counted in its own unit
};

// Top to bottom; a rule without a pack unit ends the search with "counted in its own unit".
const PackRule kRules[] = {
    {NameTest::Equals, {u"水泥"}, UnitTest::Any, {}, 50, u"包"},
    {NameTest::Equals, {u"黄沙"}, UnitTest::Any, {}, 25, u"包"},
    {NameTest::Equals, {u"铁钉"}, UnitTest::Any, {}, 50, u"包"},
    {NameTest::Equals, {u"干壁钉"}, UnitTest::Any, {}, 300, u"盒"},
    {NameTest::Equals, {u"乳胶漆（底漆）", u"乳胶漆（面漆）", u"防水乳胶漆"}, UnitTest::Any, {}, 5, u"桶"},
    {NameTest::Equals, {u"801胶水"}, UnitTest::Any, {}, 20, u"桶"},
    {NameTest::Equals, {u"滑石粉", u"石膏粉"}, UnitTest::Any, {}, 15, u"包"},
    {NameTest::Equals, {u"熟胶粉"}, UnitTest::Any, {}, 0.35, u"包"},
    {NameTest::Equals, {u"砂皮"}, UnitTest::Any, {}, 10, u"包"},
    {NameTest::Equals, {u"白水泥"}, UnitTest::Any, {}, 50, u"包"},
    {NameTest::LineCutPiece, {}, UnitTest::Is, {u"米"}, 5, u"卷"},
    {NameTest::LineCutPiece, {}, UnitTest::Any, {}, 0, u""},
    {NameTest::LineWithoutPipe, {}, UnitTest::Is, {u"米"}, 100, u"卷"},
    {NameTest::LineWithoutPipe, {}, UnitTest::Any, {}, 0, u""},
    {NameTest::Equals, {u"美固钉"}, UnitTest::Any, {}, 45, u"袋"},
    {NameTest::Equals, {u"麻花钉"}, UnitTest::Any, {}, 0.4, u"包"},
    {NameTest::Contains, {u"板"}, UnitTest::Is, {u"张", u"个", u"根", u"只"}, 0, u""},
    {NameTest::Contains, {u"板"}, UnitTest::Any, {}, 3.36, u"张"},
    {NameTest::Equals, {u"不锈钢干壁钉"}, UnitTest::Any, {}, 300, u"盒"},
    {NameTest::Equals, {u"防腐木油（刷两遍）"}, UnitTest::Any, {}, 2.5, u"桶"},
    {NameTest::Equals, {u"瓜子片"}, UnitTest::Any, {}, 17, u"包"},
    {NameTest::Equals, {u"粘结剂", u"填缝剂"}, UnitTest::Any, {}, 25, u"包"},
    {NameTest::Equals, {u"防水涂料"}, UnitTest::Any, {}, 15, u"桶"},
    {NameTest::Equals, {u"网格带"}, UnitTest::Any, {}, 50, u"卷"},
    {NameTest::Equals, {u"背胶"}, UnitTest::Any, {}, 20, u"桶"},
    {NameTest::Equals, {u"清底漆", u"清面漆", u"白底漆", u"白面漆"}, UnitTest::Any, {}, 5, u"桶"},
    {NameTest::Equals, {u"防火涂料"}, UnitTest::Any, {}, 20, u"桶"},
    {NameTest::Equals, {u"PPR水管"}, UnitTest::Any, {}, 3, u"根"},
    {NameTest::Equals, {u"PVC排水管材"}, UnitTest::Any, {}, 4, u"根"},
    {NameTest::Equals, {u"基膜"}, UnitTest::Any, {}, 10, u"桶"},
    {NameTest::Contains, {u"线管"}, UnitTest::Any, {}, 3.03, u"根"},
    {NameTest::Equals, {u"白胶"}, UnitTest::Any, {}, 3.8, u"桶"},
};

bool OneOf(const QString& text, const Alternatives& values) {
    for (const char16_t* v : values) {
        // Without the null test an empty text would equal an unused place, and a material with no
        // name would match the first rule.
        if (v && text == QStringView(v)) return true;
    }
    return false;
}

bool NameMatches(const PackRule& rule, const QString& name) {
    switch (rule.nameTest) {
        case NameTest::Equals:
            return OneOf(name, rule.names);
        case NameTest::Contains:
            // Only the first alternative is looked at; further ones in a Contains rule would have
            // no effect.
            return name.contains(QStringView(rule.names[0]));
        case NameTest::LineCutPiece:
            return name.contains(u"线") && name.contains(u"切件");
        case NameTest::LineWithoutPipe:
            return name.contains(u"线") && !name.contains(u"管");
    }
    return false;
}

// Pairs of rules split a name by unit: a 板 counted in 张, 个, 根 or 只 stops at the first of its two
// rules, while another unit such as 米 passes on to the second, with 3.36 to the 张.
bool UnitMatches(const PackRule& rule, const QString& unit) {
    switch (rule.unitTest) {
        case UnitTest::Any:
            return true;
        case UnitTest::Is:
            return OneOf(unit, rule.units);
    }
    return false;
}

}  // namespace

// 张 and 根 are left out because they count as packs only under some rules; LookupPackUnit compares
// them with the matched rule's pack.
bool IsPackUnit(const QString& unit) {
    static constexpr const char16_t* kPacks[] = {u"袋", u"包", u"桶", u"盒", u"卷"};
    return std::any_of(std::begin(kPacks), std::end(kPacks),
                       [&](const char16_t* pack) { return unit == QStringView(pack); });
}

// For 电线 in 米 the factor becomes 100 and the answer 卷. The same name in 个 fails that rule's unit
// test, meets the next rule, which has no pack, and gets kNoPackUnit. Callers must compare with
// that constant: it is the text "null", so neither isEmpty nor isNull detects it.
QString LookupPackUnit(const QString& name, const QString& unit, double& factor) {
    if (IsPackUnit(unit)) return kNoPackUnit;
    for (const PackRule& rule : kRules) {
        if (!NameMatches(rule, name) || !UnitMatches(rule, unit)) continue;
        // Already counted in the rule's pack (pipes in 根, boards in 张): a pack of packs would
        // charge the whole pack for each piece.
        if (rule.pack[0] == u'\0' || unit == QStringView(rule.pack)) return kNoPackUnit;
        factor = rule.factor;
        return QString::fromUtf16(rule.pack);
    }
    return kNoPackUnit;
}
