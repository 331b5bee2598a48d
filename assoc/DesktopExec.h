#pragma once

// Reads an Exec= value of a desktop entry back into the words a desktop starts: first the
// string escapes of key-file values (\s \n \t \r \\) are undone, then the command line is split
// at blanks, a quoted word losing its quotes and the backslash before " ` $ \. Field codes
// (%f, %%) are left as written: desktops differ in whether they fold "%%" inside the program's
// own word, so a caller that needs one meaning must not find a "%" there.

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <optional>

namespace DesktopExec {

// Nothing when the value breaks the rules: an unknown escape, an unclosed quote, a reserved
// character outside quotes, or a quote that does not span a whole word.
std::optional<QByteArrayList> Words(QByteArrayView value);

}  // namespace DesktopExec
