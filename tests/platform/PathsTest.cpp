/*
 * Checks the joining and splitting of paths, with the slash as the only separator, and the test
 * for existing files. Tables pair inputs with results, and a temporary home holds the one real
 * file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/Paths.h"
#include "tests/support/TempHome.h"

namespace {

TEST(Paths, JoinSplitsAndJoinsOnTheSeparator) {
    struct Case {
        QString a, b, joined;
    };
    // One separator ends up between the parts: "/home/u/" and "/x" both bring one and give
    // "/home/u/x". An empty part adds none.
    const Case joins[] = {
        {"/home/u/Tarvello", "rc", "/home/u/Tarvello/rc"},
        {"/home/u/Tarvello/", "rc", "/home/u/Tarvello/rc"},
        {"/home/u", "/新工程.zov", "/home/u/新工程.zov"},
        {"/home/u/", "/x", "/home/u/x"},
        {"", "a.xml", "a.xml"},
        {"/d", "", "/d"},
    };
    for (const Case& c : joins) EXPECT_EQ(JoinPath(c.a, c.b), c.joined) << c.a.toStdString();

    struct Split {
        QString path, folder, name;
    };
    // The folder loses its closing slash except at the root, where "/a.zov" gives "/".
    const Split splits[] = {
        {"/home/u/工程一.zov", "/home/u", "工程一.zov"},
        {"a.zov", "", "a.zov"},
        {"/a.zov", "/", "a.zov"},
        {"/home/u/", "/home/u", ""},
        {"C:\\old\\b.zov", "", "C:\\old\\b.zov"},  // a backslash is part of a name here
    };
    for (const Split& s : splits) {
        EXPECT_EQ(FolderOf(s.path), s.folder) << s.path.toStdString();
        EXPECT_EQ(FileNameOf(s.path), s.name) << s.path.toStdString();
    }
}

TEST(Paths, FileExistsOnlyForFiles) {
    TempHome home;
    const QString file = JoinPath(home.path(), "a.zov");
    QFile f(file);
    // Opening for writing creates the file, which stays empty and still counts as existing.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(home.path()));
    EXPECT_FALSE(FileExists(JoinPath(home.path(), "b.zov")));
    EXPECT_FALSE(FileExists(""));
}

}  // namespace
