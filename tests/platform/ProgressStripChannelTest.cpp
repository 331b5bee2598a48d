// The channel between the main program and its progress strip: the line reader on its own,
// then the listening side against a raw socket partner and against the strip's client end.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "platform/ProgressStripChannel.h"
#include "platform/ProgressStripChannelClient.h"
#include "platform/ProgressStripChannelReader.h"

namespace {

using Kind = ProgressStripMessage::Kind;

// kind and rect count only for an accepted line, and rect only for Kind::Place.
struct LineCase {
    const char* line;
    bool accepted;
    Kind kind;
    QRect rect;
};

// Every accepted form, the number limits on both sides, and near misses of each word.
const LineCase kLineCases[] = {
    {"notify 30", true, Kind::Notify, {}},
    {"close", true, Kind::Close, {}},
    {"place 10 20 300 10", true, Kind::Place, QRect(10, 20, 300, 10)},
    {"place -100000 -5 0 0", true, Kind::Place, QRect(-100000, -5, 0, 0)},
    {"place 100000 100000 100000 100000", true, Kind::Place, QRect(100000, 100000, 100000, 100000)},
    {"place 100001 0 1 1", false, {}, {}},
    {"place 0 0 -1 1", false, {}, {}},
    {"place 1 2 3", false, {}, {}},
    {"place 1 2 3 4 5", false, {}, {}},
    {"place 1 2 3 4x", false, {}, {}},
    {"place 1  2 3 4", false, {}, {}},
    {"place 1 2 3 -", false, {}, {}},
    {"notify 31", false, {}, {}},
    {"notify", false, {}, {}},
    {"notify 30 1", false, {}, {}},
    {"close ", false, {}, {}},
    {" close", false, {}, {}},
    {"CLOSE", false, {}, {}},
    {"close\r", false, {}, {}},
    {"", false, {}, {}},
};

TEST(ProgressStripChannelReader, ParsesKnownLinesAndSkipsTheRest) {
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.line);
        // The line is passed without its line end; even a trailing "\r" makes it unknown.
        const auto message = ProgressStripChannelReader::ParseLine(c.line);
        ASSERT_EQ(message.has_value(), c.accepted);
        if (!message) continue;
        EXPECT_EQ(message->kind, c.kind);
        if (c.kind == Kind::Place) {
            EXPECT_EQ(message->rect, c.rect);
        }
        if (c.kind == Kind::Notify) {
            EXPECT_EQ(message->code, 30);
        }
    }
}

TEST(ProgressStripChannelReader, ReadsLinesSplitAnywhereAndSkipsUnknownOnes) {
    // "hello" and the empty line are skipped. The last "notify" has no line end and stays
    // unfinished, so three messages come out.
    const QByteArray stream = "notify 30\nhello\nplace 1 2 3 4\n\nclose\nnotify";
    ProgressStripChannelReader reader;
    std::vector<ProgressStripMessage> messages;
    // Feeding single bytes splits the stream at every possible place, so the reader must keep an
    // unfinished line between calls.
    for (char byte : stream) {
        auto some = reader.Feed(QByteArrayView(&byte, 1));
        messages.insert(messages.end(), some.begin(), some.end());
    }
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].kind, Kind::Notify);
    EXPECT_EQ(messages[1].rect, QRect(1, 2, 3, 4));
    EXPECT_EQ(messages[2].kind, Kind::Close);
    EXPECT_FALSE(reader.Broken());
}

TEST(ProgressStripChannelReader, AnOverlongLineBreaksTheStream) {
    const QByteArray longest(ProgressStripChannelReader::kMaxLineLength, 'x');
    ProgressStripChannelReader exact;
    // A line of exactly the greatest length is merely unknown and skipped, so the "close" behind
    // it is the one message.
    EXPECT_TRUE(exact.Feed(longest + "\nclose\n").size() == 1);
    EXPECT_FALSE(exact.Broken());

    ProgressStripChannelReader terminated;
    // One byte over the limit breaks the stream, and the valid "close" in the same block is lost
    // with it. Later input is ignored too.
    EXPECT_TRUE(terminated.Feed(longest + "x\nclose\n").empty());
    EXPECT_TRUE(terminated.Broken());
    EXPECT_TRUE(terminated.Feed("close\n").empty());

    // Without a line end the reader need not wait for one.
    ProgressStripChannelReader endless;
    // At the limit a line end could still follow. One more byte settles that the line is too long.
    endless.Feed(longest);
    EXPECT_FALSE(endless.Broken());
    endless.Feed("x");
    EXPECT_TRUE(endless.Broken());
}

TEST(ProgressStripChannelReader, WrittenPlacesReadBackClampedToTheLimits) {
    const auto readBack = [](const QRect& rect) {
        // PlaceLine ends in a newline, which ParseLine does not accept, so it is chopped off. The
        // result is used without a check, so the written line must parse.
        return ProgressStripChannelReader::ParseLine(ProgressStripChannelReader::PlaceLine(rect).chopped(1))
            ->rect;
    };
    EXPECT_EQ(readBack(QRect(211, 740, 1068, 10)), QRect(211, 740, 1068, 10));
    // The numbers are clamped one by one: x from -300000 to -100000 and the width from 200000 to
    // 100000. The right edge is therefore not preserved.
    EXPECT_EQ(readBack(QRect(-300000, 5, 200000, 10)), QRect(-100000, 5, 100000, 10));
}

TEST(ProgressStripChannelClient, ReadsThePartnerIdFromTheCommandLine) {
    // Leading white space is skipped and digits are read up to the first other character, so "
    // 42abc" gives 42. Zero stands for no usable id: 4194304 is the highest accepted, and one more
    // gives 0, as does a number too long for qint64.
    const struct {
        const char* text;
        qint64 id;
    } cases[] = {
        {" 1234", 1234}, {"1234", 1234},
        {"\t7", 7},      {"  42abc", 42},
        {"abc", 0},      {"", 0},
        {"-5", 0},       {"4194304", 4194304},
        {"4194305", 0},  {"99999999999999999999999", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ProgressStripChannelClient::ParsePartnerId(c.text), c.id) << c.text;
}

// The ids must be equal, and even user 0 gets no exception. A negative id is refused even when
// both sides agree, as in (-1, -1).
TEST(ProgressStripChannel, AcceptsOnlyPeersOfItsOwnUser) {
    EXPECT_TRUE(ProgressStripChannel::AcceptsPeerUser(1000, 1000));
    EXPECT_FALSE(ProgressStripChannel::AcceptsPeerUser(1001, 1000));
    EXPECT_FALSE(ProgressStripChannel::AcceptsPeerUser(0, 1000));
    EXPECT_FALSE(ProgressStripChannel::AcceptsPeerUser(-1, 1000));
    EXPECT_FALSE(ProgressStripChannel::AcceptsPeerUser(-1, -1));
}

// A listening main program and raw sockets standing in for strips.
class ProgressStripChannelTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(channel.Listen()); }

    // Connects to this process's own id, because the listening channel lives in the test itself.
    // The caller owns the socket, and dropping it ends the connection.
    std::unique_ptr<QLocalSocket> Strip(bool announce) {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(ProgressStripChannel::SocketPath(QCoreApplication::applicationPid()));
        EXPECT_TRUE(socket->waitForConnected(1000));
        if (announce) {
            // Until this line arrives the channel does not count the connection as a strip and
            // emits no stripReady.
            socket->write("notify 30\n");
            socket->flush();
        }
        return socket;
    }

    static QByteArray ReadLine(QLocalSocket& socket) {
        // The channel works on this same thread, so the loop must keep turning while waiting for
        // its answer. After two seconds a text that matches no expected line is returned.
        if (!QTest::qWaitFor([&] { return socket.canReadLine(); }, 2000)) return "(nothing)";
        return socket.readLine();
    }

    // Declared before the spies, which connect to it as they are built and are destroyed before
    // it.
    ProgressStripChannel channel;
    QSignalSpy ready{&channel, &ProgressStripChannel::stripReady};
    QSignalSpy gone{&channel, &ProgressStripChannel::stripGone};
};

TEST_F(ProgressStripChannelTest, ListensOnAUserOnlySocketNamedAfterTheProcess) {
    const QString path = channel.ServerPath();
    EXPECT_EQ(path, ProgressStripChannel::SocketPath(QCoreApplication::applicationPid()));
    const QFileInfo info(path);
    EXPECT_TRUE(info.exists());
    // The mask keeps the group and other bits alone, and all of them must be clear. The owner's
    // bits are not looked at.
    EXPECT_EQ(
        info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
        QFile::Permissions());
    const QFileInfo folder(info.absolutePath());
    // Without the execute bit on the folder, group and others cannot reach the socket inside it.
    EXPECT_EQ(folder.permissions() & (QFile::ExeGroup | QFile::ExeOther), QFile::Permissions());
}

TEST_F(ProgressStripChannelTest, ReplacesAStaleSocketFileOfTheSameName) {
    ProgressStripChannel second;
    EXPECT_TRUE(second.Listen());  // the first one's file is in the way
    auto strip = std::make_unique<QLocalSocket>();
    strip->connectToServer(second.ServerPath());
    EXPECT_TRUE(strip->waitForConnected(1000));
}

TEST_F(ProgressStripChannelTest, AStripIsPlacedClosedAndReportedGone) {
    // Nothing has announced itself yet, so there is nobody to send to.
    EXPECT_FALSE(channel.SendPlace(QRect(1, 2, 3, 4)));
    auto strip = Strip(true);
    ASSERT_TRUE(ready.wait(2000));
    EXPECT_TRUE(channel.HasStrip());
    // Seen from the client's descriptor the peer is the channel in this same process, so both user
    // ids must match.
    EXPECT_EQ(ProgressStripChannel::PeerUserId(strip->socketDescriptor()), ProgressStripChannel::OwnUserId());
    EXPECT_TRUE(channel.SendPlace(QRect(211, 740, 1068, 10)));
    EXPECT_EQ(ReadLine(*strip), "place 211 740 1068 10\n");
    EXPECT_TRUE(channel.SendClose());
    EXPECT_EQ(ReadLine(*strip), "close\n");
    // Sending "close" does not itself end the connection. stripGone is reported once the strip has
    // disconnected.
    strip->disconnectFromServer();
    ASSERT_TRUE(gone.wait(2000));
    EXPECT_EQ(ready.count(), 1);
    EXPECT_EQ(gone.count(), 1);
    EXPECT_FALSE(channel.HasStrip());
}

TEST_F(ProgressStripChannelTest, ASecondStripIsSentAway) {
    auto first = Strip(true);
    ASSERT_TRUE(ready.wait(2000));
    auto second = Strip(true);
    EXPECT_EQ(ReadLine(*second), "close\n");
    second->disconnectFromServer();
    // Leaves time for a wrong second stripReady or a stripGone to turn up before the counts are
    // read.
    QTest::qWait(100);
    EXPECT_EQ(ready.count(), 1);
    EXPECT_EQ(gone.count(), 0);
    // The first strip keeps its place and still gets the messages after the second was turned
    // away.
    EXPECT_TRUE(channel.SendPlace(QRect(0, 0, 10, 10)));
    EXPECT_EQ(ReadLine(*first), "place 0 0 10 10\n");
}

TEST_F(ProgressStripChannelTest, AnAnnouncedStripThatDiesIsGone) {
    auto strip = Strip(true);
    ASSERT_TRUE(ready.wait(2000));
    // Closes the socket at once without a farewell line, much as a strip that crashed would.
    strip->abort();
    ASSERT_TRUE(gone.wait(2000));
}

TEST_F(ProgressStripChannelTest, AnOverlongLineDropsTheStrip) {
    auto strip = Strip(true);
    ASSERT_TRUE(ready.wait(2000));
    // Relies on 200 being above kMaxLineLength. With a limit of 200 or more this would be an
    // unknown line, skipped without dropping the strip.
    strip->write(QByteArray(200, 'x') + '\n');
    strip->flush();
    ASSERT_TRUE(gone.wait(2000));
    // The channel closes the connection from its side, and the strip's socket sees that only while
    // the loop runs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return strip->state() == QLocalSocket::UnconnectedState; }, 2000));
}

TEST_F(ProgressStripChannelTest, AConnectionThatNeverAnnouncedGoesQuietly) {
    auto strip = Strip(false);
    // An unknown line is skipped and does not count as an announcement, so the later disconnect
    // must raise no stripGone.
    strip->write("hello\n");
    strip->disconnectFromServer();
    QTest::qWait(100);
    EXPECT_EQ(ready.count(), 0);
    EXPECT_EQ(gone.count(), 0);
}

TEST_F(ProgressStripChannelTest, TheClientEndFollowsPlaceCloseAndAPartnerThatWent) {
    ProgressStripChannelClient client;
    QSignalSpy placed(&client, &ProgressStripChannelClient::placeReceived);
    QSignalSpy closed(&client, &ProgressStripChannelClient::closeReceived);
    QSignalSpy partnerGone(&client, &ProgressStripChannelClient::partnerGone);
    ASSERT_TRUE(client.ConnectTo(QCoreApplication::applicationPid()));
    client.AnnounceReady();
    ASSERT_TRUE(ready.wait(2000));
    channel.SendPlace(QRect(5, 6, 7, 8));
    ASSERT_TRUE(placed.wait(2000));
    // The outer first() is the earliest signal caught and the inner one its first argument.
    EXPECT_EQ(placed.first().first().toRect(), QRect(5, 6, 7, 8));
    channel.SendClose();
    ASSERT_TRUE(closed.wait(2000));
    // "close" is only a request. The connection is still up, so the partner does not count as
    // gone.
    EXPECT_EQ(partnerGone.count(), 0);
}

TEST_F(ProgressStripChannelTest, TheClientNoticesWhenItsPartnerEnds) {
    auto partner = std::make_unique<ProgressStripChannel>();
    // Listens under the same process id as the fixture's channel and replaces its socket file, so
    // the client below reaches this partner and not the fixture.
    ASSERT_TRUE(partner->Listen());
    ProgressStripChannelClient client;
    QSignalSpy partnerGone(&client, &ProgressStripChannelClient::partnerGone);
    ASSERT_TRUE(client.ConnectTo(QCoreApplication::applicationPid()));
    client.AnnounceReady();
    // Gives the partner time to take the connection and the announcement before it is destroyed.
    QTest::qWait(50);
    partner.reset();
    ASSERT_TRUE(partnerGone.wait(2000));
}

TEST(ProgressStripChannelClientAlone, FindsNoPartnerForZeroOrAStaleId) {
    ProgressStripChannelClient client;
    EXPECT_FALSE(client.ConnectTo(0));
    EXPECT_FALSE(client.ConnectTo(4194304));  // above every id in use here: no socket
    EXPECT_FALSE(client.IsConnected());
}

}  // namespace
