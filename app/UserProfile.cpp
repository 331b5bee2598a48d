/*
 * Reads and writes single values of one ini file through a QSettings object that lives for just
 * one call. A written value goes to the file at the latest when that object is destroyed, so the
 * next call finds it. Readers and writers build the path of a value with Key, which keeps both on
 * the same entry.
 */
#include "app/UserProfile.h"

#include <QSettings>
#include <QStandardPaths>

#include "platform/Paths.h"

namespace {

QString Key(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

}  // namespace

QString UserProfilePath() {
    return JoinPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                    QStringLiteral("Pellinvale/profile.ini"));
}

// The fallback stands in for a missing key only: a stored " 42 " gives 42, while "abc" or a number
// beyond the range of int gives 0.
int GetProfileInt(const QString& section, const QString& key, int fallback) {
    QSettings settings(UserProfilePath(), QSettings::IniFormat);
    const QVariant value = settings.value(Key(section, key));
    if (!value.isValid()) return fallback;
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    return ok ? number : 0;
}

// A value that is present but empty comes back empty, not as the fallback.
QString GetProfileString(const QString& section, const QString& key, const QString& fallback) {
    QSettings settings(UserProfilePath(), QSettings::IniFormat);
    return settings.value(Key(section, key), fallback).toString();
}

void WriteProfileInt(const QString& section, const QString& key, int value) {
    QSettings settings(UserProfilePath(), QSettings::IniFormat);
    settings.setValue(Key(section, key), value);
}

void WriteProfileString(const QString& section, const QString& key, const QString& value) {
    QSettings settings(UserProfilePath(), QSettings::IniFormat);
    settings.setValue(Key(section, key), value);
}
