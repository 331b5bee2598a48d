#pragma once

// The per-user profile of the program (section "TarvelloUser" holds the remembered sign-in):
// a settings file in the user's configuration folder, read and written through QSettings.
// The path is taken anew on each call, so a changed home (tests) is followed.

#include <QString>

QString UserProfilePath();
int GetProfileInt(const QString& section, const QString& key, int fallback);
QString GetProfileString(const QString& section, const QString& key, const QString& fallback = {});
void WriteProfileInt(const QString& section, const QString& key, int value);
void WriteProfileString(const QString& section, const QString& key, const QString& value);

inline constexpr char kUserProfileSection[] = "TarvelloUser";
