#pragma once

// The user's files that one run of the association program changes, kept so that a failure
// part-way can put every one of them back: each file is read before it is first replaced, and
// Undo() restores the old bytes (or removes a file that was not there) together with the
// folders the run made, newest change first.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

class FileChanges {
public:
    // Replaces `path` with `bytes` (see AssocFiles::WriteReplacing) after keeping its old state;
    // a file whose old state cannot be read is left alone and the write fails.
    QString Write(const QString& path, const QByteArray& bytes);
    // Best effort: what cannot be put back is left as it is.
    void Undo();

private:
    struct Kept {
        QString path;
        std::optional<QByteArray> bytes;  // nothing: the file did not exist
        QString madeFolder;               // the outermost folder this write made, or empty
    };
    std::vector<Kept> m_kept;
};
