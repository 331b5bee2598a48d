#pragma once

// The lines that travel between the main program and its progress strip over their private
// local socket. Each message is one line of text, ended by a line feed, of at most 64 bytes:
//
//   notify 30          strip -> main program: the strip is up
//   place X Y W H      main program -> strip: lay yourself over this screen rectangle
//   close              main program -> strip: end now
//
// The reader is headless and fed with whatever bytes arrive, in pieces of any size. A line
// that is not one of these, with its numbers in range, is skipped; a line longer than the
// limit marks the stream as broken and nothing after it is read, so the owner drops the peer.

#include <QByteArray>
#include <QByteArrayView>
#include <QRect>
#include <optional>
#include <vector>

struct ProgressStripMessage {
    enum Kind { Notify, Place, Close };
    Kind kind = Close;
    int code = 0;  // Notify
    QRect rect;    // Place, in screen coordinates
};

class ProgressStripChannelReader {
public:
    // The code with which a strip announces itself.
    static constexpr int kStripReadyCode = 30;
    // Longest line accepted, line feed not counted.
    static constexpr int kMaxLineLength = 64;
    // Screen coordinates and sizes beyond this are no real placement.
    static constexpr int kMaxCoordinate = 100000;

    // Takes the next bytes of the stream; returns the messages of the lines they complete.
    std::vector<ProgressStripMessage> Feed(QByteArrayView bytes);
    // True once an over-long line arrived; the reader then ignores everything.
    bool Broken() const { return m_broken; }

    // One line without its line feed; nothing for an unknown or malformed line.
    static std::optional<ProgressStripMessage> ParseLine(QByteArrayView line);

    static QByteArray NotifyLine(int code);
    static QByteArray PlaceLine(const QRect& rect);
    static QByteArray CloseLine();

private:
    QByteArray m_pending;
    bool m_broken = false;
};
