/*
 * Handles whole files and helper programs for the association code, turning each Qt failure into a
 * one-line text. Both writers go through QSaveFile, so the target changes only when commit()
 * succeeds, and an early return leaves the old file in place. Tool runs block the caller until the
 * program ends or a time limit passes.
 */
#include "assoc/AssocFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
constexpr qint64 kCopyChunk = 1 << 20;
constexpr int kToolTimeoutMs = 60000;
}  // namespace

namespace AssocFiles {

QString WriteReplacing(const QString& path, const QByteArray& bytes) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return "cannot create the folder of " + path;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return "cannot write " + path + ": " + file.errorString();
    return {};
}

QString ReadSmall(const QString& path, qint64 maxSize, QByteArray* bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "cannot read " + path + ": " + file.errorString();
    if (file.size() > maxSize)
        return path + " is larger than " + QString::number(maxSize) + " bytes; left as it is";
    *bytes = file.read(maxSize + 1);
    // The read asks for one byte more than the limit, so a file that grew after the size check
    // still shows up here: with maxSize 10, 11 bytes read mean too large.
    if (bytes->size() > maxSize)
        return path + " is larger than " + QString::number(maxSize) + " bytes; left as it is";
    return {};
}

QString CopyReplacing(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return "cannot read " + source + ": " + in.errorString();
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) return "cannot write " + target + ": " + out.errorString();
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kCopyChunk);
        // An empty chunk alone does not tell a failure from the end of the file, so the error
        // state decides.
        if (chunk.isEmpty() && in.error() != QFile::NoError)
            return "cannot read " + source + ": " + in.errorString();
        if (out.write(chunk) != chunk.size()) return "cannot write " + target + ": " + out.errorString();
    }
    if (!out.commit()) return "cannot write " + target + ": " + out.errorString();
    return {};
}

QString RunTool(const QString& program, const QStringList& arguments) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) return program + " is not installed";
    QProcess process;
    // The tool's chatter is not this program's output.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(path, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(kToolTimeoutMs)) {
        process.kill();
        // Waits for the killed child to end, so that the QProcess is not destroyed while it still
        // runs.
        process.waitForFinished();
        return program + " did not run";
    }
    // The exit status comes first because exitCode() means something only after a normal exit.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return program + " failed with exit code " + QString::number(process.exitCode());
    return {};
}

}  // namespace AssocFiles
