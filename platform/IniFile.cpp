#include "platform/IniFile.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <memory>
#include <mutex>

#include "platform/RegularFile.h"
#include "platform/TextFile.h"

namespace {

// One line of the file. Lines that are not "key=value" (comments, blanks, stray text) are
// kept as they stand so that a rewrite changes only the lines it means to.
struct IniLine {
    QString raw;
    QString key;  // empty for a line that is not a key
    QString value;
    bool IsKey() const { return !key.isEmpty(); }
};

struct IniSection {
    QString raw;
    QString name;
    QList<IniLine> lines;
};

struct IniDocument {
    QList<IniLine> preamble;  // lines before the first section header
    QList<IniSection> sections;
};

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

// A value without the blanks (spaces, tabs) at its ends: what is held, written and read back.
QString WithoutOuterBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.sliced(begin, end - begin).toString();
}

IniLine ParseLine(const QString& raw) {
    IniLine line{raw, {}, {}};
    const QString trimmed = raw.trimmed();
    if (trimmed.startsWith(u';')) return line;
    const qsizetype eq = raw.indexOf(u'=');
    if (eq < 0) return line;
    line.key = raw.left(eq).trimmed();
    line.value = WithoutOuterBlanks(QStringView(raw).sliced(eq + 1));
    return line;
}

IniDocument Parse(const QString& text) {
    IniDocument doc;
    QStringList rawLines = text.split(u'\n');
    if (!rawLines.isEmpty() && rawLines.last().isEmpty()) rawLines.removeLast();
    for (const QString& raw : rawLines) {
        const QString trimmed = raw.trimmed();
        const qsizetype close = trimmed.indexOf(u']');
        if (trimmed.startsWith(u'[') && close > 0) {
            doc.sections.append({raw, trimmed.mid(1, close - 1).trimmed(), {}});
            continue;
        }
        (doc.sections.isEmpty() ? doc.preamble : doc.sections.last().lines).append(ParseLine(raw));
    }
    return doc;
}

QByteArray Serialize(const IniDocument& doc) {
    QString text;
    auto addLine = [&text](const QString& line) {
        text += line;
        text += u'\n';
    };
    for (const IniLine& line : doc.preamble) addLine(line.raw);
    for (const IniSection& section : doc.sections) {
        addLine(section.raw);
        for (const IniLine& line : section.lines) addLine(line.raw);
    }
    // A reader drops a mark at the very start of a file: text that itself starts with U+FEFF
    // gets a mark of its own ahead of it, so that it reads back whole.
    if (text.startsWith(QChar(0xFEFF))) text.prepend(QChar(0xFEFF));
    return text.toUtf8();
}

IniSection* FindSection(IniDocument& doc, const QString& name) {
    for (IniSection& section : doc.sections)
        if (SameName(section.name, name)) return &section;
    return nullptr;
}

qsizetype FindKey(const IniSection& section, const QString& key) {
    for (qsizetype i = 0; i < section.lines.size(); ++i)
        if (section.lines[i].IsKey() && SameName(section.lines[i].key, key)) return i;
    return -1;
}

// A name must survive a round trip through the file.
bool UsableKey(const QString& key) {
    const QString trimmed = key.trimmed();
    return !trimmed.isEmpty() && trimmed == key && !key.contains(u'=') && !key.contains(u'\n') &&
           !key.contains(u'\r') && !key.startsWith(u'[') && !key.startsWith(u';');
}

bool UsableSection(const QString& section) {
    return !section.trimmed().isEmpty() && section.trimmed() == section && !section.contains(u']') &&
           !section.contains(u'\n') && !section.contains(u'\r');
}

// A value is one line of the file: line breaks inside it are written as blanks, and the blanks
// at its ends are dropped, as reading the file drops them.
QString StoredValue(QString value) {
    value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return WithoutOuterBlanks(value);
}

// Identifies one state of the file on disk. Every rewrite renames a new file into place, so
// the inode changes; an edit in place changes the size or the modification time.
struct FileSignature {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool operator==(const FileSignature& o) const {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

FileSignature SignatureOf(const QString& path) {
    struct stat st {};
    FileSignature sig;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return sig;
    sig.exists = true;
    sig.device = st.st_dev;
    sig.inode = st.st_ino;
    sig.size = st.st_size;
    sig.modified = st.st_mtim;
    return sig;
}

}  // namespace

// Per file: the lock that serialises its readers and writers, and the document as last read or
// written, which saves parsing the whole file again for every key while it has not changed.
struct IniFileShared {
    std::mutex mutex;
    bool cached = false;
    FileSignature signature;
    IniDocument document;
};

namespace {

// The document of the file, parsed again only when the file changed on disk; null when the
// file exists but cannot be read (a writer must then not replace it). The document is valid
// and may be edited in place while the file's lock is held.
IniDocument* Load(IniFileShared& shared, const QString& path, bool fresh = false) {
    const FileSignature signature = SignatureOf(path);
    if (!fresh && shared.cached && shared.signature == signature) return &shared.document;
    shared.cached = false;
    shared.document = {};
    if (signature.exists) {
        // Only a regular file of sensible size and line count is taken; anything else reads as
        // unreadable, so that a write does not replace what the user has there.
        const FileBytes file = ReadRegularFile(path);
        if (file.error != FileReadError::None) return nullptr;
        const QString text = DecodeTextBytes(file.bytes);
        if (text.count(u'\n') >= ReadLimits::kSettingsLines) return nullptr;
        shared.document = Parse(text);
    }
    shared.cached = true;
    shared.signature = signature;
    return &shared.document;
}

// Writes the edited document. When that fails the edit is forgotten: the next access reads the
// file as it still is on disk. Called with the file's lock held.
bool Store(IniFileShared& shared, const QString& path) {
    shared.cached = false;
    if (!WriteFileAtomically(path, Serialize(shared.document))) return false;
    shared.cached = true;
    shared.signature = SignatureOf(path);
    return true;
}

// One shared state per file for the life of the process.
IniFileShared& SharedFor(const QString& path) {
    static std::mutex registryMutex;
    static std::map<QString, std::unique_ptr<IniFileShared>> files;
    const QString key = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    std::lock_guard lock(registryMutex);
    std::unique_ptr<IniFileShared>& entry = files[key];
    if (!entry) entry = std::make_unique<IniFileShared>();
    return *entry;
}

}  // namespace

CIniFile::CIniFile(QString path) : m_path(std::move(path)), m_shared(&SharedFor(m_path)) {}

QString CIniFile::GetString(const QString& section, const QString& key, const QString& fallback) const {
    std::lock_guard lock(m_shared->mutex);
    IniDocument* doc = Load(*m_shared, m_path);
    const IniSection* found = doc ? FindSection(*doc, section) : nullptr;
    const qsizetype at = found ? FindKey(*found, key) : -1;
    return at >= 0 ? found->lines[at].value : fallback;
}

QList<QPair<QString, QString>> CIniFile::GetSection(const QString& section) const {
    QList<QPair<QString, QString>> pairs;
    std::lock_guard lock(m_shared->mutex);
    IniDocument* doc = Load(*m_shared, m_path);
    const IniSection* found = doc ? FindSection(*doc, section) : nullptr;
    if (!found) return pairs;
    for (const IniLine& line : found->lines)
        if (line.IsKey()) pairs.append({line.key, line.value});
    return pairs;
}

QStringList CIniFile::GetKeys(const QString& section) const {
    QStringList keys;
    for (const auto& pair : GetSection(section)) keys.append(pair.first);
    return keys;
}

bool CIniFile::SetString(const QString& section, const QString& key, const QString& value) {
    return SetStrings(section, {{key, value}});
}

bool CIniFile::SetStrings(const QString& section, const QList<QPair<QString, QString>>& values) {
    QList<IniChange> changes;
    for (const auto& [key, value] : values) changes.append({section, key, value, false});
    return Write(changes);
}

bool CIniFile::DeleteKey(const QString& section, const QString& key) {
    return Write({{section, key, {}, true}});
}

QString CIniFile::LockFileOf(const QString& path) { return path + QStringLiteral(".lock"); }

bool CIniFile::Write(const QList<IniChange>& changes) {
    for (const IniChange& change : changes)
        if (!UsableSection(change.section) || !UsableKey(change.key)) return false;
    std::lock_guard lock(m_shared->mutex);
    // Another program may write the file too: its lock is held from reading the file as it is
    // now to replacing it, so neither loses the other's keys.
    const FileLock fileLock(LockFileOf(m_path));
    if (!fileLock.Locked()) return false;
    IniDocument* doc = Load(*m_shared, m_path, true);
    if (!doc) return false;
    bool changed = false;
    for (const IniChange& change : changes) {
        IniSection* target = FindSection(*doc, change.section);
        if (change.remove) {
            if (target)
                changed = target->lines.removeIf([&](const IniLine& line) {
                    return line.IsKey() && SameName(line.key, change.key);
                }) > 0 || changed;
            continue;
        }
        if (!target) {
            doc->sections.append({u'[' + change.section + u']', change.section, {}});
            target = &doc->sections.last();
        }
        const QString value = StoredValue(change.value);
        const qsizetype at = FindKey(*target, change.key);
        if (at >= 0) {
            IniLine& line = target->lines[at];  // keeps the spelling the file already uses
            QString raw = line.key + u'=' + value;
            // A line that already reads so is not written again: a save of unchanged settings
            // leaves the file alone instead of replacing it with the same bytes.
            if (line.raw == raw) continue;
            changed = true;
            line.value = value;
            line.raw = std::move(raw);
            continue;
        }
        changed = true;
        // New keys go after the section's last key, ahead of any blank lines that close it.
        qsizetype insertAt = 0;
        for (qsizetype i = 0; i < target->lines.size(); ++i)
            if (target->lines[i].IsKey()) insertAt = i + 1;
        target->lines.insert(insertAt, {change.key + u'=' + value, change.key, value});
    }
    return !changed || Store(*m_shared, m_path);
}
