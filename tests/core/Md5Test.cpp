// MD5 against the test suite of RFC 1321, whole and fed in pieces around the 64-byte block.

#include <gtest/gtest.h>

#include <QByteArray>
#include <cstring>

#include "core/CMd5A.h"

namespace {

struct Vector {
    const char* input;
    const char* digest;
};

// Other tests pick entries by position: 0 is the empty text, 1 is "a", 2 is "abc", 5 has 62
// characters and 6 has 80. New entries belong at the end.
const Vector kSuite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

// The length is passed explicitly because a digest may contain zero bytes. toHex gives lower-case
// digits, as in the table.
QByteArray Hex(const unsigned char digest[16]) {
    return QByteArray(reinterpret_cast<const char*>(digest), 16).toHex();
}

TEST(CMd5A, HexDigestMatchesTheReferenceSuite) {
    CMd5A md5;
    for (const Vector& v : kSuite) EXPECT_STREQ(md5.HexDigest(v.input), v.digest) << '"' << v.input << '"';
    // A null pointer has to hash like the empty string.
    EXPECT_STREQ(md5.HexDigest(nullptr), kSuite[0].digest);
}

TEST(CMd5A, HexDigestStopsAtTheTerminatingZeroAndReusesItsBuffer) {
    CMd5A md5;
    // The array holds eight bytes, of which only the first three are to be hashed.
    const char withZero[] = "abc\0def";
    const char* first = md5.HexDigest(withZero);
    EXPECT_STREQ(first, kSuite[2].digest);
    const char* second = md5.HexDigest("a");
    // The returned text lives in the object and the next call overwrites it: first now reads as
    // the digest of "a". A caller that needs it longer has to copy it.
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, kSuite[1].digest);
}

TEST(CMd5A, UpdateInPiecesAroundTheBlockSizeGivesTheSameDigest) {
    // The long suite entries and a 1000-byte text whose digest is checked once whole.
    QByteArray thousand;
    for (int i = 0; i < 1000; ++i) thousand.append(static_cast<char>('a' + i % 26));
    CMd5A md5;
    // Stored as a copy because md5 is used again below. The text has letters only, so HexDigest
    // meets no early zero.
    const QByteArray thousandDigest = md5.HexDigest(thousand.constData());
    EXPECT_EQ(thousandDigest.size(), 32);

    struct Input {
        QByteArray bytes;
        QByteArray digest;
    };
    const Input inputs[] = {
        {kSuite[5].input, kSuite[5].digest}, {kSuite[6].input, kSuite[6].digest}, {thousand, thousandDigest}};
    for (const Input& input : inputs) {
        // 55, 56 and 63 leave a block part filled between calls, 64 hands over exact blocks, 65
        // spills one byte and 128 brings two blocks at once.
        for (int chunk : {1, 55, 56, 63, 64, 65, 128}) {
            md5.Init();
            for (qsizetype at = 0; at < input.bytes.size(); at += chunk) {
                // The last piece may be shorter: 62 bytes in chunks of 55 go in as 55 and 7.
                const qsizetype n = std::min<qsizetype>(chunk, input.bytes.size() - at);
                md5.Update(reinterpret_cast<const unsigned char*>(input.bytes.constData() + at),
                           static_cast<unsigned int>(n));
            }
            unsigned char digest[16];
            md5.Final(digest);
            EXPECT_EQ(Hex(digest), input.digest) << "chunk " << chunk << ", length " << input.bytes.size();
        }
    }
}

TEST(CMd5A, FinalStartsAFreshDigest) {
    CMd5A md5;
    unsigned char digest[16];
    md5.Update(reinterpret_cast<const unsigned char*>("abc"), 3);
    md5.Final(digest);
    // No Init comes between the two digests. If Final kept its state, "abc" would still influence
    // this result.
    md5.Update(reinterpret_cast<const unsigned char*>("a"), 1);
    md5.Final(digest);
    EXPECT_EQ(Hex(digest), kSuite[1].digest);
}

}  // namespace
