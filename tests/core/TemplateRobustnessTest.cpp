// The template reader on truncated and mutated text: it must end without a crash, a hang or a
// sanitizer report, and whatever it reads must be self-consistent (slot indices in range, each
// room-type list holding exactly the items that have a line for it).

#include <gtest/gtest.h>

#include <random>

#include "core/TemplateFormat.h"
#include "platform/TextFile.h"
#include "tests/core/TemplateTestSupport.h"

namespace {

// Counts the filled room slots item by item, then compares that sum with the combined length of
// the room-type lists. The ASSERT inside returns from this helper alone, so callers that loop must
// check HasFatalFailure themselves to stop.
void ExpectConsistent(const TemplateLibrary& library) {
    int expectedRoomItems = 0;
    for (const LibraryItem& item : library.items) {
        for (size_t slot = 0; slot < item.amountSlots.size(); ++slot) {
            const int line = item.amountSlots[slot];
            ASSERT_TRUE(line == kNoAmountLine || (line >= 0 && line < item.amounts.size()));
            // Slot 0 has no room-type list, so a line there is left out of the count. An item with
            // lines in slots 0 and 3 adds one, not two.
            if (slot > 0 && line != kNoAmountLine) ++expectedRoomItems;
        }
    }
    int roomItems = 0;
    for (const auto& list : library.roomTypeItems) roomItems += static_cast<int>(list.size());
    EXPECT_EQ(roomItems, expectedRoomItems);
    EXPECT_EQ(library.roomNames.size(), kRoomTypeCount);
}

QString ValidTemplate() { return DecodeTextBytes(ReadFileBytes(FixturePath("template/golden_file.xml"))); }

TEST(TemplateRobustness, EveryTruncationReadsConsistently) {
    const QString text = ValidTemplate();
    // ReadFileBytes gives an empty array for a missing fixture, and this stops the test before it
    // runs on next to nothing.
    ASSERT_GT(text.size(), 1000);
    int accepted = 0;
    // Both ends are included: length 0 is the empty text and the last round is the whole file.
    for (qsizetype length = 0; length <= text.size(); ++length) {
        TemplateLibrary library;
        if (!ParseTemplateText(text.left(length), DefaultRoomNames(), library)) continue;
        ++accepted;
        ExpectConsistent(library);
        // Ends the loop at the first bad prefix and names its length, so the failing input can be
        // cut again by hand.
        if (HasFatalFailure()) FAIL() << "at length " << length;
    }
    // Everything from the first project element on is readable.
    EXPECT_EQ(accepted, text.size() - text.indexOf("<project") - 7);
}

// Pieces that stress the reader: element starts and ends, quotes, entities and odd numbers.
const char* const kTokens[] = {"<",
                               ">",
                               "\"",
                               "'",
                               "/>",
                               "=",
                               "<amount",
                               "</amount>",
                               "<brand",
                               "</brand>",
                               "<mt",
                               "<construction",
                               "</construction>",
                               "<project",
                               "</project>",
                               "<room",
                               "<PassWord",
                               "&",
                               "&amp;",
                               "&quot",
                               "%",
                               "serial=\"",
                               "7",
                               "-1",
                               "1e40",
                               "nan",
                               "2.5",
                               "name=",
                               "id=",
                               "bSelect=\""};

// Applies one to four edits to its own copy of the text, each at a fresh random place. An edit
// sees the result of the ones before it, so damage can pile up in one spot.
QString Mutate(QString text, std::mt19937& random) {
    const int edits = 1 + static_cast<int>(random() % 4);
    // A removal can empty a short text, and the modulo by text.size() below would then divide by
    // zero.
    for (int e = 0; e < edits && !text.isEmpty(); ++e) {
        const qsizetype at = static_cast<qsizetype>(random() % static_cast<quint32>(text.size()));
        // The span is 1 to 40 characters and may reach past the end; remove and mid both stop at
        // the end of the string.
        const qsizetype span = 1 + static_cast<qsizetype>(random() % 40);
        switch (random() % 4) {
            case 0:
                text.remove(at, span);
                break;
            case 1:
                text.insert(at, QString::fromUtf8(kTokens[random() % std::size(kTokens)]));
                break;
            case 2:
                // Copies a piece from elsewhere in the text, which gives repeated or wrongly
                // nested markup made of real content.
                text.insert(
                    at, text.mid(static_cast<qsizetype>(random() % static_cast<quint32>(text.size())), span));
                break;
            default:
                // The literal holds 12 single characters, so "0-9" is three of them and not a
                // range. The modulus must match that count, or the index would reach the
                // terminating null or leave characters unused.
                text[at] = QChar(static_cast<char16_t>(u" <>\"'/=&%0-9"[random() % 12]));
                break;
        }
    }
    return text;
}

TEST(TemplateRobustness, MutationsReadConsistently) {
    const QString text = ValidTemplate();
    // The seed is fixed and Mutate uses the raw generator values without a distribution, so a
    // round number names the same input on every run.
    std::mt19937 random(20240617);
    for (int round = 0; round < 4000; ++round) {
        const QString mutated = Mutate(text, random);
        TemplateLibrary library;
        // Rejecting a mutated text is a fine result; the library is checked just when the reader
        // accepts.
        if (ParseTemplateText(mutated, DefaultRoomNames(), library)) ExpectConsistent(library);
        if (HasFatalFailure()) FAIL() << "round " << round << ":\n" << mutated.toStdString();
    }
}

TEST(TemplateRobustness, ManyUnclosedElementsReadInLinearTime) {
    // Thousands of elements that never close must not make every search run to the end.
    QString text = QStringLiteral("<root>\n");
    // Each round adds 59 characters, about 1.18 million in total. A search for a missing end tag
    // that ran to the end from each element would read billions of characters.
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("<project name=\"p\"><construction name=\"c\"><amount serial=\"1\"");
    TemplateLibrary library;
    ASSERT_TRUE(ParseTemplateText(text, DefaultRoomNames(), library));
    // An element without its end tag still counts as one of its own, and the next start tag opens
    // a new one.
    EXPECT_EQ(library.projects.size(), 20000);
    EXPECT_EQ(library.items.size(), 20000);
    ExpectConsistent(library);
}

}  // namespace
