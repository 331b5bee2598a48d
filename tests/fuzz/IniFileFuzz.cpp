// The settings file: any file reads without harm, a key written reads back (blanks at its ends
// dropped, line breaks as blanks), the other keys stay, and a fresh read of the written file
// gives what the writing instance holds. The input is the file, its last line the value written.
#include <QFile>
#include <QTemporaryDir>

#include "platform/IniFile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

QTemporaryDir* g_dir = nullptr;
int g_round = 0;

QStringList SectionNames(const QString& text) {
    QStringList names{QStringLiteral("fuzz")};
    for (const QString& line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        const qsizetype close = trimmed.indexOf(u']');
        if (trimmed.startsWith(u'[') && close > 0) names.append(trimmed.mid(1, close - 1).trimmed());
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A new name each round: every instance naming one path shares one cached copy.
    const QString path = g_dir->filePath(QStringLiteral("s%1.ini").arg(g_round++ % 1000));
    QFile::remove(path);
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    const QString text = FuzzText(data, size);
    const QString value = text.section(u'\n', -1);
    CIniFile ini(path);
    const QStringList sections = SectionNames(text);
    QList<QList<QPair<QString, QString>>> before;
    for (const QString& section : sections) before.append(ini.GetSection(section));

    if (!ini.SetString(QStringLiteral("fuzz"), QStringLiteral("written"), value)) return 0;
    QString expected = value;
    expected.replace(u'\r', u' ').replace(u'\n', u' ');
    while (expected.startsWith(u' ') || expected.startsWith(u'\t')) expected.remove(0, 1);
    while (expected.endsWith(u' ') || expected.endsWith(u'\t')) expected.chop(1);
    FUZZ_CHECK(ini.GetString(QStringLiteral("fuzz"), QStringLiteral("written")) == expected);

    const QString copy = path + QStringLiteral(".copy");
    QFile::remove(copy);
    FUZZ_CHECK(QFile::copy(path, copy));
    const CIniFile fresh(copy);
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const auto now = ini.GetSection(sections[i]);
        FUZZ_CHECK(fresh.GetSection(sections[i]) == now);
        if (sections[i].compare(QStringLiteral("fuzz"), Qt::CaseInsensitive) != 0)
            FUZZ_CHECK(now == before[i]);
    }
    QFile::remove(copy);
    return 0;
}
