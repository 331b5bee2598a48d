// CAppData: the object itself, folders, the settings file and the template and project lists.

#include "core/CAppData.h"

#include <QCoreApplication>
#include <QDir>
#include <QNetworkInterface>
#include <QStandardPaths>

#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"

CAppData g_appData;

namespace {

struct SystemTemplate {
    const char16_t* fileId;
    const char16_t* name;
    const char16_t* uploadName;
    int city;
};

// 上海模板 shares the default template's download; there is no "Tarvello1".
constexpr SystemTemplate kSystemTemplates[kSystemTemplateCount] = {
    {u"Tarvello9", u"默认模板", u"budget", 0},          {u"Tarvello2", u"广东模板", u"gd_budget", 1},
    {u"Tarvello3", u"北京模板", u"bj_budget", 2},       {u"Tarvello4", u"上海模板", u"budget", 0},
    {u"Tarvello5", u"河北模板", u"hebei_budget", 4},    {u"Tarvello6", u"湖北模板", u"hubei_budget", 5},
    {u"Tarvello7", u"山东模板", u"shandong_budget", 6}, {u"Tarvello8", u"四川模板", u"sichuan_budget", 7},
    {u"Tarvello0", u"湖南模板", u"hunan_budget", 8},    {u"Tarvello10", u"江苏模板", u"jiangsu_budget", 9},
    {u"Tarvello11", u"山西模板", u"shanxi_budget", 10}, {u"Tarvello12", u"浙江模板", u"zhejiang_budget", 11},
};

const QString kCurrentSection = QStringLiteral("currentcfg");
const QString kSavedTemplatesSection = QStringLiteral("savecfg");
const QString kRecentSection = QStringLiteral("saveazj");

// The text settings of [currentcfg], in the order they are written after sel, OpenChooseTemp,
// count, showlr and showloss. MainProfit is read into the profit override but always written
// as "0": an override belongs to one budget, not to the next start.
struct TextSetting {
    const char16_t* key;
    QString CAppData::*member;
    const char16_t* fallback;
    bool writtenAsZero;
};

constexpr TextSetting kRateSettings[] = {
    {u"MainProfit", &CAppData::m_profitRate, u"0", true},
    {u"AuxiProfit", &CAppData::m_auxProfitRate, u"0", false},
    {u"LaborProfit", &CAppData::m_laborProfitRate, u"0", false},
    {u"Loss", &CAppData::m_lossRate, u"0", false},
};

constexpr TextSetting kPageSettings[] = {
    {u"PageSize", &CAppData::m_pageSize, u"A4", false},
    {u"PageOrientation", &CAppData::m_pageOrientation, u"Vertical", false},
    {u"PageMarginLeft", &CAppData::m_pageMarginLeft, u"18", false},
    {u"PageMarginRight", &CAppData::m_pageMarginRight, u"18", false},
    {u"PageMarginTop", &CAppData::m_pageMarginTop, u"19", false},
    {u"PageMarginBottom", &CAppData::m_pageMarginBottom, u"19", false},
};

constexpr TextSetting kOpenChooseTemp = {u"OpenChooseTemp", &CAppData::m_openChooseTemp, u"0", false};

QString Text(const char16_t* s) { return QString::fromUtf16(s); }

// An empty or absent value takes the default.
QString ReadText(const CIniFile& ini, const QString& key, const QString& fallback) {
    const QString value = ini.GetString(kCurrentSection, key);
    return value.isEmpty() ? fallback : value;
}

void ReadTextSetting(CAppData& data, const CIniFile& ini, const TextSetting& setting) {
    data.*setting.member = ReadText(ini, Text(setting.key), Text(setting.fallback));
}

QPair<QString, QString> WrittenTextSetting(const CAppData& data, const TextSetting& setting) {
    return {Text(setting.key), setting.writtenAsZero ? QStringLiteral("0") : data.*setting.member};
}

QString SystemTemplatePathIn(const QString& base, int index) {
    if (index < 0 || index >= kSystemTemplateCount) return {};
    return JoinPath(base, Text(kSystemTemplates[index].fileId) + QStringLiteral(".xml"));
}

// Appends the files named by keys 1..count of a section that exist and are not listed yet.
void AppendExistingFiles(const CIniFile& ini, const QString& section, int count, QStringList& list) {
    for (int k = 1; k <= count; ++k) {
        const QString path = ini.GetString(section, QString::number(k));
        if (FileExists(path) && !list.contains(path)) list.append(path);
    }
}

// "AA:BB:CC:DD:EE:FF" -> "AA-BB-CC-DD-EE-FF" from the first six bytes; empty when the text
// does not hold six bytes or they are all zero (no real hardware address).
QString FormatHardwareAddress(const QString& address) {
    const QStringList parts = address.split(u':');
    if (parts.size() < 6) return {};
    int bytes[6];
    bool anyNonZero = false;
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        bytes[i] = parts[i].toInt(&ok, 16);
        if (!ok || bytes[i] < 0 || bytes[i] > 0xFF) return {};
        anyNonZero = anyNonZero || bytes[i] != 0;
    }
    if (!anyNonZero) return {};
    return QString::asprintf("%02X-%02X-%02X-%02X-%02X-%02X", bytes[0], bytes[1], bytes[2], bytes[3],
                             bytes[4], bytes[5]);
}

// The first eight characters (not UTF-16 units, so no character is cut in half).
QString CutToCharacters(const QString& text, int count) {
    const QList<uint> characters = text.toUcs4();
    if (characters.size() <= count) return text;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), count) +
           QStringLiteral("...");
}

}  // namespace

CAppData::CAppData() {
    m_roomNames = RoomTypeNamesInCodeOrder();
    m_defaultRoomNames = m_roomNames;
    // The page setup holds the settings file's defaults until LoadSettings reads the file.
    for (const TextSetting& s : kPageSettings) this->*s.member = Text(s.fallback);
}

CAppData::~CAppData() = default;

void CAppData::BuildTemplateCatalog() {
    for (const SystemTemplate& t : kSystemTemplates) {
        TemplateCatalogEntry entry;
        entry.fileId = Text(t.fileId);
        entry.name = Text(t.name);
        entry.systemName = entry.name + QStringLiteral("（系统）");
        entry.url =
            QStringLiteral("/ecshop2/Payadmin/data/upload/") + Text(t.uploadName) + QStringLiteral(".xml");
        entry.query = QStringLiteral("budgettype=0&city=") + QString::number(t.city);
        m_templateCatalog.append(entry);
    }
}

QString CAppData::SettingsFilePath() const { return JoinPath(DataFolder(), QStringLiteral("Tarvello.ini")); }

QString CAppData::SystemTemplatePath(int index) const {
    return SystemTemplatePathIn(m_templateInDataFolder ? DataFolder() : ProgramFolder(), index);
}

void CAppData::LoadSettings() {
    // Folders. Creation failures show up later, when a file in them cannot be written.
    m_dataDir = DataFolder();
    m_openedFilePath = JoinPath(DocumentsFolder(), QStringLiteral("新建.zov"));
    QDir().mkpath(m_dataDir);
    m_resDir = JoinPath(m_dataDir, QStringLiteral("rc"));
    QDir().mkpath(m_resDir);
    m_programDir = ProgramFolder();

    ReadMacAddress();

    // The system templates, all with the same base folder even if the worker flips it meanwhile.
    m_previousTemplateFiles = m_templateFiles;
    m_templateFiles.clear();
    const QString base = m_templateInDataFolder ? m_dataDir : m_programDir;
    for (int i = 0; i < kSystemTemplateCount; ++i) m_templateFiles.append(SystemTemplatePathIn(base, i));

    const CIniFile ini(SettingsFilePath());
    const int savedCount = int(ini.GetSection(kSavedTemplatesSection).size());
    m_showLr = ParseInt(ReadText(ini, QStringLiteral("showlr"), QStringLiteral("1")));
    m_showLoss = ParseInt(ReadText(ini, QStringLiteral("showloss"), QStringLiteral("1"))) != 0;
    ReadTextSetting(*this, ini, kOpenChooseTemp);
    for (const TextSetting& s : kRateSettings) ReadTextSetting(*this, ini, s);
    for (const TextSetting& s : kPageSettings) ReadTextSetting(*this, ini, s);

    // Saved templates, then those the last list held beyond the first four entries.
    AppendExistingFiles(ini, kSavedTemplatesSection, savedCount, m_templateFiles);
    for (qsizetype i = 4; i < m_previousTemplateFiles.size(); ++i) {
        const QString& path = m_previousTemplateFiles[i];
        if (!m_templateFiles.contains(path) && FileExists(path)) m_templateFiles.append(path);
    }

    // The first template is current whatever "sel" says; the start-up timer relies on it.
    m_currentTemplate = 0;
    m_currentTemplatePath = m_templateFiles.first();
    if (!m_templateLoaded) LoadTemplate(m_currentTemplatePath);
    m_templateLoaded = true;
    m_editLibraryItems = m_libraryItems;

    m_recentProjects.clear();
    AppendExistingFiles(ini, kRecentSection, kRecentProjectCount, m_recentProjects);
}

void CAppData::SaveSettings(int showLaborAndRates, int showLoss) {
    SaveDefaultTemplateText();
    QDir().mkpath(DataFolder());
    CIniFile ini(SettingsFilePath());

    QList<QPair<QString, QString>> current = {
        {QStringLiteral("sel"), QString::number(m_currentTemplate)},
        WrittenTextSetting(*this, kOpenChooseTemp),
        {QStringLiteral("count"), QString::number(m_templateFiles.size())},
        {QStringLiteral("showlr"), QString::number(showLaborAndRates)},
        {QStringLiteral("showloss"), QString::number(showLoss)},
    };
    for (const TextSetting& s : kRateSettings) current.append(WrittenTextSetting(*this, s));
    for (const TextSetting& s : kPageSettings) current.append(WrittenTextSetting(*this, s));
    // All sections go to the file in one replace, so a crash never leaves sections of two saves.
    QList<IniChange> changes;
    for (const auto& [key, value] : current) changes.append({kCurrentSection, key, value});

    // Saved templates as keys 1..n; keys beyond n stay and are checked at the next start.
    for (qsizetype i = kSystemTemplateCount; i < m_templateFiles.size(); ++i)
        changes.append({kSavedTemplatesSection, QString::number(i - kSystemTemplateCount + 1), m_templateFiles[i]});

    // The newest five recent projects, oldest first; keys after the last one written go.
    const qsizetype first = std::max<qsizetype>(0, m_recentProjects.size() - kRecentProjectCount);
    for (qsizetype i = first; i < m_recentProjects.size(); ++i)
        changes.append({kRecentSection, QString::number(i - first + 1), m_recentProjects[i]});
    for (qsizetype k = m_recentProjects.size() - first + 1; k <= kRecentProjectCount; ++k)
        changes.append({kRecentSection, QString::number(k), {}, true});
    ini.Write(changes);
}

void CAppData::ReadMacAddress() {
    for (const QNetworkInterface& adapter : QNetworkInterface::allInterfaces()) {
        if (adapter.flags().testFlag(QNetworkInterface::IsLoopBack)) continue;
        const QString address = FormatHardwareAddress(adapter.hardwareAddress());
        if (address.isEmpty()) continue;
        m_macAddress = address;
        return;
    }
}

QString DocumentsFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    while (folder.size() > 1 && folder.endsWith(u'/')) folder.chop(1);
    return folder;
}

QString DataFolder() { return JoinPath(DocumentsFolder(), QStringLiteral("Tarvello")); }

QString ProgramFolder() { return QCoreApplication::applicationDirPath(); }

QString GetProjectDisplayName(const CAppData& data) {
    if (data.m_projectFilePath.isEmpty()) return QStringLiteral("（未保存）");
    QString name = FileNameOf(data.m_projectFilePath);
    name.remove(QStringLiteral(".zov"));
    return CutToCharacters(name, 8);
}

QString GetNewestProjectPath(CAppData& data) {
    while (!data.m_recentProjects.isEmpty()) {
        const QString newest = data.m_recentProjects.last();
        if (!newest.isEmpty() && FileExists(newest)) return newest;
        data.m_recentProjects.removeLast();
    }
    return JoinPath(DocumentsFolder(), QStringLiteral("新工程.zov"));
}
