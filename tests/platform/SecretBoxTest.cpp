// Sealing and opening short texts under a key file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/SecretBox.h"

namespace {

// Every test gets its own temporary folder, deleted with the fixture. KeyPath() only names a file
// in it; no key exists there until a Seal() creates one.
class SecretBoxTest : public ::testing::Test {
protected:
    QTemporaryDir m_dir;
    QString KeyPath() const { return m_dir.filePath(QStringLiteral("profile.key")); }
};

TEST_F(SecretBoxTest, RoundTripsAndCreatesAPrivateKey) {
    const SecretBox box(KeyPath());
    for (const QString& text :
         {QString(), QStringLiteral("a"), QStringLiteral("密码 with blanks & signs"), QString(300, u'x')}) {
        const QString sealed = box.Seal(text);
        ASSERT_TRUE(sealed.startsWith(QStringLiteral("sb1:")));
        // The empty string is contained in every string and "a" can turn up in the sealed text by
        // chance, so only the longer samples are searched for.
        EXPECT_FALSE(text.size() > 3 && sealed.contains(text));
        EXPECT_TRUE(box.Open(sealed) == text);
    }
    EXPECT_NE(box.Seal(QStringLiteral("same")), box.Seal(QStringLiteral("same")));  // fresh nonce each time
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(KeyPath()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
}

TEST_F(SecretBoxTest, AnythingThatDoesNotOpenReadsEmpty) {
    const SecretBox box(KeyPath());
    const QString sealed = box.Seal(QStringLiteral("secret"));
    QString flipped = sealed;
    // Index 8 lies past the four characters of "sb1:", so the prefix stays valid. Choosing between
    // A and B guarantees a real change whatever character was there.
    flipped[8] = flipped[8] == u'A' ? u'B' : u'A';
    const QString cases[] = {
        QString(),
        QStringLiteral("secret"),
        QStringLiteral("sb1:"),
        QStringLiteral("sb1:!!!!"),
        sealed.left(sealed.size() - 4),
        flipped,
        QStringLiteral("sb2:") + sealed.mid(4),
        sealed + QStringLiteral("AAAA"),
        QStringLiteral("sb1:") + QString(5000, u'A'),
    };
    for (const QString& c : cases) EXPECT_TRUE(box.Open(c).isEmpty()) << qPrintable(c.left(40));
    EXPECT_TRUE(SecretBox(m_dir.filePath(QStringLiteral("other.key"))).Open(sealed).isEmpty());
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("other.key"))));  // opening never creates a key
}

TEST_F(SecretBoxTest, UnsafeKeyFilesAreNotUsed) {
    const QString sealed = SecretBox(KeyPath()).Seal(QStringLiteral("secret"));
    const QString link = m_dir.filePath(QStringLiteral("link.key"));
    ASSERT_TRUE(QFile::link(KeyPath(), link));
    // The link leads to the very key that sealed the text, so the refusal comes from the path
    // being a link and not from a wrong key.
    EXPECT_TRUE(SecretBox(link).Open(sealed).isEmpty());
    EXPECT_TRUE(SecretBox(link).Seal(QStringLiteral("x")).isEmpty());

    const QString shortKey = m_dir.filePath(QStringLiteral("short.key"));
    QFile file(shortKey);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("too short");
    file.close();
    // Owner-only permissions leave the length as the one thing wrong with this key: 9 bytes where
    // 32 are needed.
    QFile::setPermissions(shortKey, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_TRUE(SecretBox(shortKey).Seal(QStringLiteral("x")).isEmpty());

    QFile::setPermissions(KeyPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_TRUE(SecretBox(KeyPath()).Open(sealed).isEmpty());
    // Taking the group's read bit away again makes the same text open, which shows that the
    // refusal left the key file's contents untouched.
    QFile::setPermissions(KeyPath(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_TRUE(SecretBox(KeyPath()).Open(sealed) == QStringLiteral("secret"));
}

}  // namespace
