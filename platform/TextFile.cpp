#include "platform/TextFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/ParallelPieces.h"
#include "platform/RegularFile.h"
#include "platform/TextBuffer.h"

namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF");
// Only the mark at the very start of a file is dropped: a U+FEFF after it is text, and the
// decoder must keep it.
constexpr auto kDecoderFlags = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;
// Bytes below this are decoded on the calling thread alone.
constexpr qsizetype kMinDecodePiece = 256 * 1024;

// CRLF and a lone CR both become LF, in place, from the first CR on; returns the new length.
// (QString::replace of a two-character pattern grows quadratically on large files, and a second
// buffer of a large file costs more in fresh pages than the folding itself.) Runs without a CR
// move eight characters at a time: a file written here has one on every line.
qsizetype FoldLineEnds(char16_t* chars, qsizetype n) {
    qsizetype i = QStringView(chars, n).indexOf(u'\r');
    if (i < 0) return n;
    qsizetype written = i;
    while (i < n) {
#if defined(__SSE2__)
        // Only characters already loaded are overwritten: `written` never passes `i`.
        const __m128i cr = _mm_set1_epi16('\r');
        for (; i + 8 <= n; i += 8, written += 8) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + i));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(block, cr)) != 0) break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(chars + written), block);
        }
#endif
        if (i >= n) break;
        if (chars[i] == u'\r') {
            chars[written++] = u'\n';
            i += i + 1 < n && chars[i + 1] == u'\n' ? 2 : 1;
        } else {
            chars[written++] = chars[i++];
        }
    }
    return written;
}

// A file is read in pieces through one small buffer that stays in the cache, and each piece is
// decoded straight into the text, sized once from the file size, and its line ends folded while
// it is still in the cache: a large file then costs no copy of its bytes and no second pass.
// A piece ends just after an ASCII byte other than CR, where UTF-8 decoding holds no state and
// no CRLF is split, so working piece by piece gives exactly what working on the whole would.
class PieceDecoder {
public:
    explicit PieceDecoder(qsizetype expectedBytes) : m_text(expectedBytes + 1) {}

    // Decodes the next piece, which ends the text or ends just after an ASCII byte.
    void Decode(QByteArrayView bytes) {
        if (bytes.isEmpty()) return;
        if (m_first && bytes.startsWith(kUtf8Mark)) bytes = bytes.sliced(kUtf8Mark.size());
        QStringDecoder decoder(QStringConverter::Utf8, kDecoderFlags);
        m_first = false;
        char16_t* start = m_text.Reserve(decoder.requiredSpace(bytes.size()));
        const QChar* end = decoder.appendToBuffer(reinterpret_cast<QChar*>(start), bytes);
        m_text.Commit(FoldLineEnds(start, reinterpret_cast<const char16_t*>(end) - start));
    }

    QString Text() { return m_text.Take(); }

private:
    TextBuffer m_text;
    bool m_first = true;
};

// Where a piece of `bytes` may end: just after its last ASCII byte other than CR, or 0.
qsizetype PieceEnd(QByteArrayView bytes) {
    for (qsizetype i = bytes.size(); i > 0; --i) {
        const auto byte = static_cast<unsigned char>(bytes[i - 1]);
        if (byte < 0x80 && byte != '\r') return i;
    }
    return 0;
}

// Decodes what `read` delivers (at most the asked number of bytes per call, 0 at the end, -1 on
// an error) piece by piece, through a buffer of `pieceSize` bytes; false on a read error.
template <typename Read>
bool DecodePieces(qsizetype expectedBytes, qsizetype pieceSize, Read read, QString& text) {
    PieceDecoder decoder(expectedBytes);
    QByteArray buffer(pieceSize, Qt::Uninitialized);
    qsizetype held = 0;  // bytes at the start of the buffer not decoded yet
    while (true) {
        if (held == buffer.size()) buffer.resize(buffer.size() * 2);  // no ASCII byte in a whole piece
        const qint64 got = read(buffer.data() + held, buffer.size() - held);
        if (got < 0) return false;
        if (got == 0) break;
        held += got;
        const qsizetype end = PieceEnd(QByteArrayView(buffer).first(held));
        decoder.Decode(QByteArrayView(buffer).first(end));
        std::memmove(buffer.data(), buffer.data() + end, static_cast<size_t>(held - end));
        held -= end;
    }
    decoder.Decode(QByteArrayView(buffer).first(held));
    text = decoder.Text();
    return true;
}

// Reads and decodes the rest of `file`; false on a read error or past the file's cap.
bool ReadDecoded(RegularFile& file, QString& text) {
    constexpr qsizetype kPieceSize = 256 * 1024;
    const bool read = DecodePieces(
        file.Size(), kPieceSize, [&file](char* to, qsizetype max) { return file.Read(to, max); }, text);
    if (!read) text.clear();
    return read;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens and locks the temporary file of `path`: the name is the target's with ".tmp" added, so a
// temporary file left by a crash is recognisable and is taken over by the next save. The lock
// keeps another process from writing the same temporary file at the same time; a file renamed
// into place while this process waited for its lock is no longer the temporary file, so the
// opening is tried again. -1 on failure.
int OpenLockedTemporary(const QByteArray& temporary, mode_t mode) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd < 0) return -1;
        struct stat opened {};
        struct stat named {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
            ::stat(temporary.constData(), &named) == 0 && SameFile(opened, named))
            return fd;
        ::close(fd);
    }
    return -1;
}

bool WriteAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        left -= written;
    }
    return true;
}

}  // namespace

QString DecodeTextBytes(const QByteArray& bytes, bool* notUtf8) {
    QByteArrayView body(bytes);
    if (body.startsWith(kUtf8Mark)) body = body.sliced(kUtf8Mark.size());
    // Pieces end just after an ASCII byte other than CR, as the file reader's do, so decoding
    // them apart gives exactly the whole's text. Each is decoded and folded into a stretch of
    // its own of the one buffer; the stretches are then moved together.
    const int count = PieceCount(body.size(), kMinDecodePiece);
    std::vector<qsizetype> bounds(static_cast<size_t>(count) + 1, body.size());
    bounds[0] = 0;
    for (size_t k = 1; k < bounds.size() - 1; ++k) {
        const qsizetype target = body.size() / count * static_cast<qsizetype>(k);
        bounds[k] = std::max(bounds[k - 1], PieceEnd(body.first(target)));
    }
    std::vector<qsizetype> stretch(static_cast<size_t>(count) + 1, 0);
    for (size_t k = 0; k < static_cast<size_t>(count); ++k) {
        const QStringDecoder sizing(QStringConverter::Utf8, kDecoderFlags);
        stretch[k + 1] = stretch[k] + sizing.requiredSpace(bounds[k + 1] - bounds[k]);
    }
    TextBuffer text(stretch.back());
    char16_t* chars = text.Reserve(stretch.back());
    std::vector<qsizetype> lengths(static_cast<size_t>(count), 0);
    std::vector<char> invalid(static_cast<size_t>(count), 0);
    RunPieces(count, [&](int piece) {
        const auto k = static_cast<size_t>(piece);
        QStringDecoder decoder(QStringConverter::Utf8, kDecoderFlags);
        char16_t* start = chars + stretch[k];
        const QChar* end = decoder.appendToBuffer(reinterpret_cast<QChar*>(start),
                                                  body.sliced(bounds[k], bounds[k + 1] - bounds[k]));
        lengths[k] = FoldLineEnds(start, reinterpret_cast<const char16_t*>(end) - start);
        invalid[k] = decoder.hasError() ? 1 : 0;
    });
    qsizetype size = lengths[0];
    for (size_t k = 1; k < lengths.size(); ++k) {
        std::memmove(chars + size, chars + stretch[k], sizeof(char16_t) * static_cast<size_t>(lengths[k]));
        size += lengths[k];
    }
    text.Commit(size);
    if (notUtf8) {
        *notUtf8 = std::find(invalid.cbegin(), invalid.cend(), 1) != invalid.cend();
        // A character cut off at the very end reads as U+FFFD too, but is no byte that is not
        // UTF-8: only a decoder that keeps such a rest for more bytes tells the two apart.
        if (*notUtf8) {
            QStringDecoder check(QStringConverter::Utf8);
            (void)QString(check(body));
            *notUtf8 = check.hasError();
        }
    }
    return text.Take();
}

QByteArray EncodeTextBytes(const QString& text) {
    // One pass: every line end (LF or CRLF) is written as CRLF.
    QString crlf;
    crlf.reserve(text.size() + text.size() / 16 + 16);
    const QChar* in = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const bool crlfPair = in[i] == u'\r' && i + 1 < n && in[i + 1] == u'\n';
        if (crlfPair || in[i] == u'\n') {
            if (crlfPair) ++i;
            crlf.append(u'\r');
            crlf.append(u'\n');
        } else {
            crlf.append(in[i]);
        }
    }
    return kUtf8Mark + crlf.toUtf8();
}

bool ReadTextFile(const QString& path, QString& text, FileReadError* error) {
    text.clear();
    RegularFile file;
    FileReadError why = file.Open(path);
    if (why == FileReadError::None && !ReadDecoded(file, text)) why = file.Error();
    if (error) *error = why;
    return why == FileReadError::None;
}

bool WriteTextFile(const QString& path, const QString& text) {
    return WriteFileAtomically(path, EncodeTextBytes(text));
}

QString DecodeTextInPieces(const QByteArray& bytes, qsizetype pieceSize) {
    qsizetype at = 0;
    QString text;
    DecodePieces(
        bytes.size(), std::max<qsizetype>(1, pieceSize),
        [&](char* to, qsizetype max) {
            const qsizetype n = std::min(max, bytes.size() - at);
            std::memcpy(to, bytes.constData() + at, static_cast<size_t>(n));
            at += n;
            return static_cast<qint64>(n);
        },
        text);
    return text;
}

QString TemporaryFileOf(const QString& path) { return path + QStringLiteral(".tmp"); }

bool WriteFileAtomically(const QString& givenPath, const QByteArray& bytes) {
    // A link stays a link: the file it points to is replaced.
    const QFileInfo info(givenPath);
    const QString path = info.isSymLink() ? info.symLinkTarget() : givenPath;
    const QByteArray target = QFile::encodeName(path);
    struct stat existing {};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) return false;  // a folder is never replaced
    const QByteArray temporary = QFile::encodeName(TemporaryFileOf(path));
    const int fd = OpenLockedTemporary(temporary, 0666);
    if (fd < 0) return false;
    // The new file keeps the old one's permissions.
    bool ok = (!exists || ::fchmod(fd, existing.st_mode & 07777) == 0) && ::ftruncate(fd, 0) == 0 &&
              WriteAll(fd, bytes) && ::fsync(fd) == 0 &&
              ::rename(temporary.constData(), target.constData()) == 0;
    if (!ok) ::unlink(temporary.constData());  // still ours: the lock is held
    ::close(fd);
    return ok;
}

FileLock::FileLock(const QString& lockPath) {
    m_fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd < 0) return;
    while (::flock(m_fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        ::close(m_fd);
        m_fd = -1;
        return;
    }
}

FileLock::~FileLock() {
    if (m_fd >= 0) ::close(m_fd);  // closing releases the lock
}
