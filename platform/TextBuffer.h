#pragma once

// A large text built front to back in the characters of one QString, without a reallocation
// per append and without a final copy. Its size is the capacity; only the written characters
// are kept by Take(). Large buffers ask the system for huge pages: filling tens of megabytes of
// fresh memory otherwise costs one page fault per 4 kB, as much time as the writing itself.

#include <QString>
#include <QStringView>

class TextBuffer {
public:
    explicit TextBuffer(qsizetype capacity);

    // Room for `count` more characters; where they go. Commit() what was written there.
    char16_t* Reserve(qsizetype count) {
        if (m_size + count > m_text.size()) Grow(m_size + count);
        return reinterpret_cast<char16_t*>(m_text.data()) + m_size;
    }
    void Commit(qsizetype count) { m_size += count; }

    void Append(QStringView text);
    void Append(char16_t c) {
        *Reserve(1) = c;
        ++m_size;
    }
    // ASCII characters.
    void AppendAscii(const char* begin, const char* end);

    qsizetype size() const { return m_size; }
    // The text written; the buffer is empty afterwards.
    QString Take();

private:
    void Grow(qsizetype needed);

    QString m_text;
    qsizetype m_size = 0;
};
