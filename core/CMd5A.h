#pragma once

// MD5 message digest (RFC 1321) with the classic init / update / final interface.

#include <QCryptographicHash>

class CMd5A {
public:
    CMd5A();
    virtual ~CMd5A();

    // Starts a new digest.
    void Init();
    // Adds `length` bytes.
    void Update(const unsigned char* input, unsigned int length);
    // Writes the 16-byte digest of everything added since Init and starts a new digest.
    void Final(unsigned char digest[16]);
    // The digest of a zero-terminated byte string as 32 lower-case hexadecimal digits. The text
    // lives in a buffer of the calling thread that the thread's next call overwrites.
    const char* HexDigest(const char* text);

private:
    QCryptographicHash m_hash;
};
