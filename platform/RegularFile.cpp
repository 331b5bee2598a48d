#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>

RegularFile::~RegularFile() {
    if (m_fd >= 0) ::close(m_fd);
}

FileReadError RegularFile::Open(const QString& path, qint64 cap) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_cap = cap;
    m_read = 0;
    m_size = 0;
    // Non-blocking, so that opening a FIFO does not wait for a writer; the type is checked on
    // what was opened, so a path swapped after a check cannot slip through.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        m_error = errno == ENOENT || errno == ENOTDIR ? FileReadError::Missing : FileReadError::Failed;
        return m_error;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        m_error = FileReadError::Failed;
    } else if (!S_ISREG(info.st_mode)) {
        m_error = FileReadError::NotRegular;
    } else if (info.st_size > cap) {
        m_error = FileReadError::TooLarge;
    } else {
        m_error = FileReadError::None;
        m_size = info.st_size;
        m_fd = fd;
        return m_error;
    }
    ::close(fd);
    return m_error;
}

qint64 RegularFile::Read(char* to, qint64 max) {
    if (m_fd < 0) return -1;
    // One byte past the cap is asked for, to tell a file of exactly the cap from a longer one.
    const qint64 want = std::min(max, m_cap + 1 - m_read);
    while (true) {
        const ssize_t got = ::read(m_fd, to, static_cast<size_t>(std::max<qint64>(want, 0)));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            m_error = FileReadError::Failed;
            return -1;
        }
        m_read += got;
        if (m_read > m_cap) {
            m_error = FileReadError::TooLarge;
            return -1;
        }
        return got;
    }
}

FileBytes ReadRegularFile(const QString& path, qint64 cap) {
    FileBytes result;
    RegularFile file;
    result.error = file.Open(path, cap);
    if (result.error != FileReadError::None) return result;
    QByteArray bytes(std::min(file.Size(), cap) + 1, Qt::Uninitialized);
    qint64 held = 0;
    while (true) {
        if (held == bytes.size()) bytes.resize(std::min(bytes.size() * 2, cap + 1));
        const qint64 got = file.Read(bytes.data() + held, bytes.size() - held);
        if (got < 0) {
            result.error = file.Error();
            return result;
        }
        if (got == 0) break;
        held += got;
    }
    bytes.truncate(held);
    result.bytes = std::move(bytes);
    return result;
}
