#pragma once

// Shared pieces of the account tests: a clean profile and settings file for every test, a
// recorder of the pages opened in the browser and of the notices shown.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QSettings>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <functional>

#include "app/account/RememberedSignIn.h"
#include "core/CAppData.h"
#include "core/ServiceHosts.h"
#include "platform/Notice.h"
#include "tests/support/OpenedPages.h"

// Each test starts signed out, without hosts, key file or notices, with the clock on `today`.
class AccountTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearProfile();
        QFile::remove(RememberedSignIn::KeyPath());
        QFile::remove(ServiceSettingsPath());
        QDir().mkpath(DataFolder());
        g_appData.m_account.clear();
        m_previousNotice =
            SetNoticeHandler([this](const QString& text, const QString&) { notices.append(text); });
        SetToday(QDate(2026, 3, 10));
    }
    void TearDown() override {
        SetNoticeHandler(m_previousNotice);
        RememberedSignIn::SetClock({});
        ClearProfile();
    }
    static void ClearProfile() {
        QSettings profile(RememberedSignIn::ProfilePath(), QSettings::IniFormat);
        profile.clear();
        profile.sync();
    }
    static void SetToday(const QDate& date) {
        RememberedSignIn::SetClock([date] { return date; });
    }
    // Pumps events until `done` holds or `ms` pass.
    static bool WaitFor(const std::function<bool()>& done, int ms) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < ms) QTest::qWait(20);
        return done();
    }
    static QByteArray ProfileBytes() {
        QFile file(RememberedSignIn::ProfilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList notices;
    OpenedPages opened;

private:
    NoticeHandler m_previousNotice;
};
