/*
 * Feeds bytes to Qt's incremental MD5 hash held in the object, so HexDigest discards any digest
 * begun with Init and Update on it.
 */
#include "core/CMd5A.h"

#include <cstring>

CMd5A::CMd5A() : m_hash(QCryptographicHash::Md5) {}

CMd5A::~CMd5A() = default;

void CMd5A::Init() { m_hash.reset(); }

void CMd5A::Update(const unsigned char* input, unsigned int length) {
    if (length == 0) return;
    m_hash.addData(QByteArrayView(reinterpret_cast<const char*>(input), length));
}

void CMd5A::Final(unsigned char digest[16]) {
    const QByteArray result = m_hash.result();
    std::memcpy(digest, result.constData(), 16);
    m_hash.reset();
}

const char* CMd5A::HexDigest(const char* text) {
    thread_local char buffer[33];
    // A null text gives the same digest as an empty one.
    if (text == nullptr) text = "";
    static const char kHex[] = "0123456789abcdef";
    unsigned char digest[16];
    Init();
    Update(reinterpret_cast<const unsigned char*>(text), static_cast<unsigned int>(std::strlen(text)));
    Final(digest);
    for (int i = 0; i < 16; ++i) {
        // High half first: byte 0x3c at i = 1 puts '3' in buffer[2] and 'c' in buffer[3].
        buffer[2 * i] = kHex[digest[i] >> 4];
        buffer[2 * i + 1] = kHex[digest[i] & 0x0f];
    }
    buffer[32] = '\0';
    return buffer;
}
