// The per-user choices of mimeapps.list: what registering (which adds the program's entry) and
// clearing (which only removes) make of a file, line by line.

#include <gtest/gtest.h>

#include "assoc/KeyFileEditor.h"
#include "assoc/MimeAppsListEditor.h"

namespace {

// Both tests over the table pass this type and this program name to Edit. The expected texts below
// spell the two out, so a change here has to be made in those strings too.
constexpr char kType[] = "application/x-zov";
constexpr char kDesktop[] = "pellinvale.desktop";

// One row gives an input and two results that start from it separately: `cleared` is made from
// `before`, not from `registered`.
struct EditCase {
    const char* name;
    const char* before;
    const char* registered;  // after registering
    const char* cleared;     // after clearing only
};

// The expected texts are whole files, so a byte that an edit should have left alone fails the row
// as well. Take "removed last line without a line end": dropping application/x-zov=b; leaves
// text/plain=a; with its line end. Clearing stops there, while registering finds no [Default
// Applications] section and appends a blank line, the heading and the entry. In "no final line
// end" clearing finds nothing to remove, so the missing line end stays missing, and only
// registering supplies it.
const EditCase kCases[] = {
    {"no file yet", "", "[Default Applications]\napplication/x-zov=pellinvale.desktop;\n", ""},
    {"other sections and lines are kept, other programs for the type go in every section",
     "# mine\n[Default Applications]\ntext/plain=gedit.desktop;\napplication/x-zov=other.desktop;\n\n"
     "[Added Associations]\napplication/x-zov=other.desktop;gimp.desktop;\ntext/plain=kate.desktop;\n\n"
     "[Removed Associations]\napplication/x-zov=pellinvale.desktop;\n\n[Other]\napplication/x-zov=keep;\n",
     "# mine\n[Default Applications]\ntext/plain=gedit.desktop;\napplication/x-zov=pellinvale.desktop;\n\n"
     "[Added Associations]\ntext/plain=kate.desktop;\n\n"
     "[Removed Associations]\n\n[Other]\napplication/x-zov=keep;\n",
     "# mine\n[Default Applications]\ntext/plain=gedit.desktop;\n\n"
     "[Added Associations]\ntext/plain=kate.desktop;\n\n"
     "[Removed Associations]\n\n[Other]\napplication/x-zov=keep;\n"},
    {"CRLF line ends, also for the new line",
     "[Default Applications]\r\ntext/plain=a.desktop;\r\napplication/x-zov=b.desktop;\r\n",
     "[Default Applications]\r\ntext/plain=a.desktop;\r\napplication/x-zov=pellinvale.desktop;\r\n",
     "[Default Applications]\r\ntext/plain=a.desktop;\r\n"},
    {"no final line end", "[Default Applications]\ntext/plain=a.desktop;",
     "[Default Applications]\ntext/plain=a.desktop;\napplication/x-zov=pellinvale.desktop;\n",
     "[Default Applications]\ntext/plain=a.desktop;"},
    {"removed last line without a line end", "[Added Associations]\ntext/plain=a;\napplication/x-zov=b;",
     "[Added Associations]\ntext/plain=a;\n\n[Default Applications]\napplication/x-zov=pellinvale.desktop;\n",
     "[Added Associations]\ntext/plain=a;\n"},
    {"duplicate keys and blanks around the equals sign",
     "[Default Applications]\napplication/x-zov=a;\n application/x-zov \t= b;\napplication/x-zov=c;\n",
     "[Default Applications]\napplication/x-zov=pellinvale.desktop;\n", "[Default Applications]\n"},
    {"keys that only begin like the type, comments and keys outside any section stay",
     "application/x-zov=top;\n[Default Applications]\n#application/x-zov=a;\napplication/x-zov2=b;\n"
     "application/x-zov-old=c;\n",
     "application/x-zov=top;\n[Default Applications]\n#application/x-zov=a;\napplication/x-zov2=b;\n"
     "application/x-zov-old=c;\napplication/x-zov=pellinvale.desktop;\n",
     "application/x-zov=top;\n[Default Applications]\n#application/x-zov=a;\napplication/x-zov2=b;\n"
     "application/x-zov-old=c;\n"},
    {"the new entry ends its section, before the blank lines that part it from the next",
     "[Default Applications]\ntext/plain=a;\n\n\n[Added Associations]\ntext/plain=b;\n",
     "[Default Applications]\ntext/plain=a;\napplication/x-zov=pellinvale.desktop;\n\n\n"
     "[Added Associations]\ntext/plain=b;\n",
     "[Default Applications]\ntext/plain=a;\n\n\n[Added Associations]\ntext/plain=b;\n"},
    {"a repeated section is cleared twice and the entry goes into the first",
     "[Default Applications]\napplication/x-zov=a;\n[Default Applications]\napplication/x-zov=b;\n",
     "[Default Applications]\napplication/x-zov=pellinvale.desktop;\n[Default Applications]\n",
     "[Default Applications]\n[Default Applications]\n"},
    {"an empty section", "[Default Applications]\n[Other]\n",
     "[Default Applications]\napplication/x-zov=pellinvale.desktop;\n[Other]\n",
     "[Default Applications]\n[Other]\n"},
};

TEST(MimeAppsListEditor, RegistersAndClearsLineByLine) {
    for (const EditCase& c : kCases) {
        // One loop covers the whole table, so the trace is what tells which row failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MimeAppsListEditor::Edit(c.before, kType, kDesktop), QByteArray(c.registered));
        // Same input and type as above. The third argument alone decides whether the entry is put
        // back after the removal.
        EXPECT_EQ(MimeAppsListEditor::Edit(c.before, kType, ""), QByteArray(c.cleared));
    }
}

// The second pass removes the line that the first one wrote and has to put it back at the same
// place. In the row with two blank lines before [Added Associations], the entry must again land
// directly after text/plain=a; with both blank lines still behind it. A second entry or an extra
// blank line on each run would show here.
TEST(MimeAppsListEditor, RegisteringTwiceGivesTheSameBytes) {
    for (const EditCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const QByteArray once = MimeAppsListEditor::Edit(c.before, kType, kDesktop);
        EXPECT_EQ(MimeAppsListEditor::Edit(once, kType, kDesktop), once);
    }
}

// Both sections hold a MimeType key, but only [Desktop Entry] is named. The call therefore reports
// one removed line, and MimeType=b; stays under [Desktop Action x].
TEST(KeyFileEditor, RemovesAKeyOnlyInTheSectionsNamed) {
    KeyFileEditor editor("[Desktop Entry]\nName=P\nMimeType=a;\n[Desktop Action x]\nMimeType=b;\n");
    EXPECT_EQ(editor.RemoveKey("MimeType", {"Desktop Entry"}), 1);
    EXPECT_EQ(editor.Text(), QByteArray("[Desktop Entry]\nName=P\n[Desktop Action x]\nMimeType=b;\n"));
}

}  // namespace
