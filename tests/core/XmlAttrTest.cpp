// Attribute access at attribute boundaries, and the escaping of values.

#include <gtest/gtest.h>

#include "core/XmlAttr.h"

namespace {

// Each row is one rule for where a name may match: after whitespace inside a tag, outside quoted
// values. A wanted attribute that is missing, empty or unclosed gives the same empty text, so
// callers cannot tell these apart by the result.
TEST(GetXmlAttrText, FindsTheFirstAttributeOfThatNameAtOrAfterStart) {
    struct Case {
        const char* name;
        QString text;
        QString attr;
        qsizetype start;
        QString expected;
    };
    // goods_id= ends in id= and comes first, so a plain substring search for id= would return 77
    // instead of 水泥.
    const QString mt = QStringLiteral("<mt goods_id=\"77\" id=\"水泥\" classify=\"\"/>");
    // In StartSkipsTheEarlierMatch, offset 6 is the opening quote of the first value, past the
    // name at 3, so the next match is the one at 10. A negative start yields nothing; it is not
    // clamped to 0.
    const Case cases[] = {
        {"PlainValue", "<a name=\"x y\" kind=\"k\"/>", "kind=", 0, "k"},
        {"NeverInsideALongerName", mt, "id=", 0, "水泥"},
        {"NeverInsideAValue", "<mt model=\"P.O 42.5 price=5\"  price=\"12.500\"/>", "price=", 0, "12.500"},
        {"NeverInsideAnEarlierValueOfTheSameName", "<c name=\"desc=x\" desc=\"d\">", "desc=", 0, "d"},
        {"AfterTabCrOrLf", "<a\tx=\"1\"\r\ny=\"2\"\nz=\"3\"/>", "z=", 0, "3"},
        {"NotRightAfterAClosingQuote", "<a x=\"1\"y=\"2\"/>", "y=", 0, ""},
        {"NotInTheTagName", "<id=\"1\" a=\"2\"/>", "id=", 0, ""},
        {"NotInTextBetweenElements", "<a b=\"1\">id=\"t\"<c id=\"2\"/>", "id=", 0, "2"},
        {"StartSkipsTheEarlierMatch", "<a id=\"1\" id=\"2\"/>", "id=", 6, "2"},
        {"EmptyValue", mt, "classify=", 0, ""},
        {"MissingAttribute", mt, "unit=", 0, ""},
        {"NoClosingQuote", "<a name=\"open/>", "name=", 0, ""},
        {"NoQuoteAtAll", "<a name=x/>", "name=", 0, ""},
        {"QuoteFoundFurtherOn", "<a name= \"spaced\"/>", "name=", 0, "spaced"},
        {"StartBeyondTheText", "<a name=\"x\"/>", "name=", 200, ""},
        {"NegativeStart", "<a name=\"x\"/>", "name=", -3, ""},
        {"EntitiesAreUnescaped", "<a v=\"&lt;1&gt; &amp; &quot;2&quot; &apos;3&apos; &copy; &amp\"/>",
         "v=", 0, "<1> & \"2\" '3' &copy; &amp"},
        {"EmptyText", "", "name=", 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(GetXmlAttrText(c.text, c.attr, c.start), c.expected) << c.name;
}

TEST(GetXmlAttrNumber, ReadsALeadingNumberAndDividesPercentValues) {
    struct Case {
        QString value;
        double expected;
    };
    // Trailing text after a number is ignored, and a percent sign divides by 100: 15% gives 0.15.
    // Text without a number, nan, inf and the overflowing 1e400 all give 0, while 1e300 still fits
    // a double.
    const Case cases[] = {
        {"0.15", 0.15},    {"15%", 0.15},  {" 15 %", 0.15}, {"abc", 0.0}, {"", 0.0},
        {"12.5abc", 12.5}, {"-3", -3.0},   {"1e2", 100.0},  {"nan", 0.0}, {"inf", 0.0},
        {"1e300", 1e300},  {"1e400", 0.0}, {"%", 0.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetXmlAttrNumber("<b loss=\"" + c.value + "\"/>", u"loss="), c.expected)
            << c.value.toStdString();
    EXPECT_EQ(GetXmlAttrNumber(u"<b/>", u"loss="), 0.0);
}

TEST(XmlAttrIndex, GivesWhatTheSingleLookupGives) {
    // Names inside longer names, inside values, repeated, missing, and with odd quoting.
    const QString elements[] = {
        "<mt kind=\"0\" serial=\"s\" id=\"i\" goods_id=\"g\" unit=\"个\" pack_unit=\"箱\" num=\"2\" "
        "pack_num=\"6\"/>",
        "<mt goods_id=\"g\" pack_unit=\"箱\" pack_num=\"6\" id=\"i\" unit=\"个\" num=\"2\"/>",
        "<mt desc=\"x id=5 unit=米\" id=\"i\" unit=\"个\" num=\"15%\"/>",
        "<mt id= \"spaced\" unit=\"\" num=\"3 num=\"4\"/>",
        "<mt id=\"open/>",
        "= == id== unit=unit=\"u\"",
        "",
    };
    // The position in this array is the key passed to Has, Text and Number. Some names end in
    // others (pack_num= in num=, goods_id= in id=), so a match on the shorter one must not claim
    // the longer.
    constexpr QStringView names[] = {u"id=",       u"unit=", u"num=", u"pack_num=",
                                     u"goods_id=", u"desc=", u"kind="};
    for (const QString& element : elements) {
        const XmlAttrIndex index(element, names);
        for (int i = 0; i < static_cast<int>(std::size(names)); ++i) {
            SCOPED_TRACE(element.toStdString() + " / " + names[i].toString().toStdString());
            // This check runs one way: Has may not be true when the characters are absent, but
            // their presence inside a value or a longer name need not make it true.
            if (index.Has(i)) {
                EXPECT_TRUE(element.contains(names[i]));
            }
            EXPECT_EQ(index.Text(i), GetXmlAttrText(element, names[i]));
            EXPECT_EQ(index.Number(i), GetXmlAttrNumber(element, names[i]));
        }
    }
}

TEST(XmlEscape, EscapesOnlyWhatAReaderCouldNotTakeBack) {
    struct Case {
        QString value;
        XmlQuoting quoting;
        QString escaped;
    };
    // An ampersand is escaped only where it begins one of the five known entities: A&B and &copy;
    // stay, while &amp; becomes &amp;amp; so that unescaping returns &amp;.
    const Case cases[] = {
        {"A&B <c> \"d\" 'e' 中文", XmlQuoting::Double, "A&B &lt;c> &quot;d&quot; 'e' 中文"},
        {"'e'", XmlQuoting::DoubleAndSingle, "&apos;e&apos;"},
        {"&amp; &lt; &gt; &quot; &apos; &copy; &amp &", XmlQuoting::Double,
         "&amp;amp; &amp;lt; &amp;gt; &amp;quot; &amp;apos; &copy; &amp &"},
        {"plain 文字 1.5 a/>b", XmlQuoting::Double, "plain 文字 1.5 a/>b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        EXPECT_EQ(XmlEscape(c.value, c.quoting), c.escaped);
        EXPECT_EQ(XmlUnescape(c.escaped), c.value);
        // The value sits between double quotes here, so a bare single quote or a /> in it must not
        // end the value or the tag.
        EXPECT_EQ(GetXmlAttrText("<x v=\"" + c.escaped + "\"/>", u"v="), c.value);
    }
}

TEST(FindOutsideValues, SkipsQuotedValues) {
    const QString element = QStringLiteral("<amount RoomName=\"a/>b\" x=\"1\"/><next/>");
    // The /> at 19 lies within RoomName's value, so the expected result is 29, the real end of the
    // element.
    EXPECT_EQ(FindOutsideValues(element, u"/>", 0), element.indexOf(u"/><next"));
    // An unclosed quote keeps the rest of the text inside the value, so nothing is found.
    EXPECT_EQ(FindOutsideValues(u"<a v=\"/>", u"/>", 0), -1);
}

// The tag search compares eight starts at a time: a match must be found wherever it falls
// against those blocks, up to the last start that leaves room for the needle, and starts whose
// first and last characters fit but whose middle does not are passed over.
TEST(FindText, FindsTheFirstMatchAtOrAfterFromWhereverItFalls) {
    const QString needles[] = {"</room>", "<r", "<", "</construction>", "ab"};
    for (const QString& needle : needles) {
        for (qsizetype at = 0; at <= 40; ++at) {
            // Decoys before the match: the first and last characters in place, the middle not.
            QString text = QString(at, u'x');
            // Decoys end at or before the match position and replace equal lengths, so the needle
            // still starts exactly there.
            for (qsizetype d = 0; d + needle.size() <= at; d += needle.size() + 3)
                if (needle.size() > 2) {
                    QString decoy = needle;
                    decoy[1] = u'?';
                    text.replace(d, decoy.size(), decoy);
                }
            // The tail is 0 to 4 characters long; with 0 the needle ends the text and its start is
            // the last possible one.
            text += needle + QString(at % 5, u'y');
            for (qsizetype from : {qsizetype(0), at / 2, at, at + 1, text.size()}) {
                const qsizetype expected = QStringView(text).indexOf(needle, from);
                EXPECT_EQ(FindText(text, needle, from), expected)
                    << needle.toStdString() << " at " << at << " from " << from;
            }
        }
    }
    EXPECT_EQ(FindText(u"<roo", u"<room"), -1);
    // Treating -1 as 0 would find the needle at 0; a negative start must find nothing.
    EXPECT_EQ(FindText(u"<room", u"<room", -1), -1);
}

// Converting an out-of-range double or a NaN to int is undefined in C++, so the range has to be
// checked before the cast. NaN fails every ordered comparison, so a check that only looks for too
// small or too large would let it through.
TEST(TruncateToInt, TruncatesTowardZeroAndRejectsWhatDoesNotFit) {
    EXPECT_EQ(TruncateToInt(1.9), 1);
    EXPECT_EQ(TruncateToInt(-1.9), -1);
    EXPECT_EQ(TruncateToInt(2147483647.0), 2147483647);
    EXPECT_EQ(TruncateToInt(3e9), 0);
    EXPECT_EQ(TruncateToInt(-3e9), 0);
    EXPECT_EQ(TruncateToInt(std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace
