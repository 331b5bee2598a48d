/*
 * Turns a byte stream into messages and writes the lines that the other end parses back. Feed
 * gathers bytes in m_pending, cuts them at line feeds and hands each line to ParseLine, which
 * splits it into words and range-checks the numbers. A bad line costs only itself, while an
 * over-long one sets m_broken for the life of the reader.
 */
#include "platform/ProgressStripChannelReader.h"

#include <algorithm>

namespace {

// A decimal number of at most six digits with an optional minus sign, within [low, high].
std::optional<int> ParseNumber(QByteArrayView token, int low, int high) {
    qsizetype i = 0;
    const bool negative = !token.isEmpty() && token[0] == '-';
    if (negative) ++i;
    const qsizetype digits = token.size() - i;
    // Six digits are enough for kMaxCoordinate and keep the sum below far from overflowing an int.
    // Leading zeros count, so "0000030" fails.
    if (digits < 1 || digits > 6) return std::nullopt;
    int value = 0;
    for (; i < token.size(); ++i) {
        const char c = token[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    if (value < low || value > high) return std::nullopt;
    return value;
}

// Words separated by single blanks; an empty word (doubled, leading or trailing blank) fails.
std::vector<QByteArrayView> SplitWords(QByteArrayView line) {
    std::vector<QByteArrayView> words;
    qsizetype start = 0;
    // The loop runs one step past the end to store the last word. An empty line thus gives one
    // empty word, and ParseLine can read words[0] without a check.
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == ' ') {
            words.push_back(line.sliced(start, i - start));
            start = i + 1;
        }
    }
    return words;
}

}  // namespace

std::vector<ProgressStripMessage> ProgressStripChannelReader::Feed(QByteArrayView bytes) {
    std::vector<ProgressStripMessage> messages;
    if (m_broken) return messages;
    // A line may come in pieces: "notify 3" yields nothing and is held, then "0\nclo" completes
    // code 30 and leaves "clo" waiting.
    m_pending.append(bytes);
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = m_pending.indexOf('\n', start);
        if (end < 0) break;
        if (end - start > kMaxLineLength) {
            // Messages from the lines before the over-long one are still returned.
            m_broken = true;
            break;
        }
        if (auto message = ParseLine(QByteArrayView(m_pending).sliced(start, end - start)))
            messages.push_back(*message);
        start = end + 1;
    }
    m_pending.remove(0, start);
    // An unfinished line is measured too, so a peer that sends no line feed cannot make the buffer
    // grow from call to call; 64 held bytes pass, 65 break the stream.
    if (m_pending.size() > kMaxLineLength) m_broken = true;
    if (m_broken) m_pending.clear();
    return messages;
}

std::optional<ProgressStripMessage> ProgressStripChannelReader::ParseLine(QByteArrayView line) {
    if (line.size() > kMaxLineLength) return std::nullopt;
    const std::vector<QByteArrayView> words = SplitWords(line);
    ProgressStripMessage message;
    if (words[0] == "close" && words.size() == 1) {
        message.kind = ProgressStripMessage::Close;
        return message;
    }
    if (words[0] == "notify" && words.size() == 2) {
        // Both bounds are the ready code, so any other number makes the line malformed.
        const auto code = ParseNumber(words[1], kStripReadyCode, kStripReadyCode);
        if (!code) return std::nullopt;
        message.kind = ProgressStripMessage::Notify;
        message.code = *code;
        return message;
    }
    if (words[0] == "place" && words.size() == 5) {
        const auto x = ParseNumber(words[1], -kMaxCoordinate, kMaxCoordinate);
        const auto y = ParseNumber(words[2], -kMaxCoordinate, kMaxCoordinate);
        // Sizes start at 0, whereas positions may be negative, as on a screen left of or above the
        // main one.
        const auto w = ParseNumber(words[3], 0, kMaxCoordinate);
        const auto h = ParseNumber(words[4], 0, kMaxCoordinate);
        if (!x || !y || !w || !h) return std::nullopt;
        message.kind = ProgressStripMessage::Place;
        message.rect = QRect(*x, *y, *w, *h);
        return message;
    }
    return std::nullopt;
}

QByteArray ProgressStripChannelReader::NotifyLine(int code) {
    return "notify " + QByteArray::number(code) + '\n';
}

QByteArray ProgressStripChannelReader::PlaceLine(const QRect& rect) {
    // Clamping keeps each number within what ParseLine accepts, or the whole line would be skipped
    // at the other end: x 150000 is sent as 100000, width -5 as 0.
    const auto clamp = [](int v, int low) { return std::clamp(v, low, kMaxCoordinate); };
    return "place " + QByteArray::number(clamp(rect.x(), -kMaxCoordinate)) + ' ' +
           QByteArray::number(clamp(rect.y(), -kMaxCoordinate)) + ' ' +
           QByteArray::number(clamp(rect.width(), 0)) + ' ' + QByteArray::number(clamp(rect.height(), 0)) +
           '\n';
}

QByteArray ProgressStripChannelReader::CloseLine() { return "close\n"; }
