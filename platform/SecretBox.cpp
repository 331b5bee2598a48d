#include "platform/SecretBox.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <array>
#include <cerrno>

namespace {

constexpr char kPrefix[] = "sb1:";
constexpr qsizetype kMaxSealedChars = 4096;  // a remembered password is short

using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// Wipes a key or a plaintext buffer when it goes out of scope.
struct Wiper {
    void* data;
    size_t size;
    ~Wiper() { sodium_memzero(data, size); }
};

bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool ReadAll(int fd, unsigned char* out, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = read(fd, out + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    unsigned char extra;
    return read(fd, &extra, 1) == 0;  // exactly the key, nothing more
}

// Reads the key when the file is a regular file of this user that nobody else may touch.
bool LoadKey(const QString& path, Key& key) {
    const QByteArray native = QFile::encodeName(path);
    // Non-blocking: a FIFO in the key's place must not stall the program until it is refused.
    const int fd = open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
              (info.st_mode & 077) == 0 && info.st_size == static_cast<off_t>(key.size());
    if (ok) ok = ReadAll(fd, key.data(), key.size());
    close(fd);
    return ok;
}

// Creates a new key file (exclusive create, mode 0600). When another process created it first,
// its key is used.
bool CreateKey(const QString& path, Key& key) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno == EEXIST && LoadKey(path, key);
    randombytes_buf(key.data(), key.size());
    size_t done = 0;
    bool ok = true;
    while (ok && done < key.size()) {
        const ssize_t n = write(fd, key.data() + done, key.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && fsync(fd) == 0;
    close(fd);
    if (!ok) unlink(native.constData());  // a partial key would lock every sealed value away
    return ok;
}

}  // namespace

SecretBox::SecretBox(QString keyPath) : m_keyPath(std::move(keyPath)) {}

QString SecretBox::Seal(const QString& plain) const {
    if (!SodiumReady() || m_keyPath.isEmpty()) return {};
    Key key;
    Wiper keyWiper{key.data(), key.size()};
    if (!LoadKey(m_keyPath, key) && !CreateKey(m_keyPath, key)) return {};

    QByteArray text = plain.toUtf8();
    Wiper textWiper{text.data(), static_cast<size_t>(text.size())};
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + text.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(text.constData()),
                          static_cast<unsigned long long>(text.size()), nonce, key.data());
    return QLatin1String(kPrefix) + QString::fromLatin1(sealed.toBase64());
}

QString SecretBox::Open(const QString& sealed) const {
    if (!SodiumReady() || m_keyPath.isEmpty()) return {};
    if (!sealed.startsWith(QLatin1String(kPrefix)) || sealed.size() > kMaxSealedChars) return {};
    const auto decoded = QByteArray::fromBase64Encoding(sealed.mid(int(sizeof kPrefix) - 1).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return {};
    const QByteArray& bytes = *decoded;
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (bytes.size() < overhead) return {};

    Key key;
    Wiper keyWiper{key.data(), key.size()};
    if (!LoadKey(m_keyPath, key)) return {};
    QByteArray text(bytes.size() - overhead, '\0');
    Wiper textWiper{text.data(), static_cast<size_t>(text.size())};
    const auto* nonce = reinterpret_cast<const unsigned char*>(bytes.constData());
    if (crypto_secretbox_open_easy(
            reinterpret_cast<unsigned char*>(text.data()), nonce + crypto_secretbox_NONCEBYTES,
            static_cast<unsigned long long>(bytes.size() - crypto_secretbox_NONCEBYTES), nonce,
            key.data()) != 0)
        return {};
    return QString::fromUtf8(text);
}
