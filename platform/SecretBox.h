#pragma once

// Seals a short text (a remembered password) so that the profile never holds it in the clear.
// The key is 32 random bytes in a file of its own, readable by the current user only: it is
// created with an exclusive create and mode 0600, and a key file that is not a regular file of
// this user, that others may read or write, or that has the wrong size is never used.
//
// Stored form: "sb1:" + base64 of nonce and box (libsodium crypto_secretbox). A stored value
// that does not open under the key (damaged, foreign, or without its key file) reads as empty,
// so callers treat it like a missing value. Key and plaintext buffers are wiped after use.

#include <QString>

class SecretBox {
public:
    explicit SecretBox(QString keyPath);

    // The sealed form of `plain`; creates the key file when it does not exist yet. Empty when
    // no usable key could be had (nothing is stored in the clear instead).
    QString Seal(const QString& plain) const;
    // The text of a sealed value; empty for anything that does not open under the key. Never
    // creates a key file.
    QString Open(const QString& sealed) const;

    const QString& keyPath() const { return m_keyPath; }

private:
    QString m_keyPath;
};
