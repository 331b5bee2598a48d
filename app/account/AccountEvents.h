#pragma once

// What the clicks on the service's pages do. The web pages themselves live in a plugin that
// only forwards an element id and the page's current values; everything the program does with
// them happens here, headless, so that tests drive it without a web engine.
//
// Sign-in window: "clientlogin" signs in when loginok contains "true" and the name is usable,
// "clienturl" opens the web site signed in, "ButtonOK" and "ButtonCancel" close the window.
// Update popup: "clientupdate" opens the download page and hides the popup; "ButtonOK" and
// "ButtonCancel" hide it. Any other id does nothing.

#include <QString>
#include <QVariantMap>
#include <functional>

class CAppData;

struct PageValues {
    QString name;
    QString password;
    QString loginok = QStringLiteral("f");
    QString updateok = QStringLiteral("f");
};

// The values a page reported ("name", "password", "loginok", "updateok"); missing ones keep
// their defaults.
PageValues PageValuesFrom(const QVariantMap& values);

enum class PageAction {
    None,         // the page stays
    CloseWindow,  // the sign-in window ends (as its Cancel) or the popup hides
};

class AccountEvents {
public:
    explicit AccountEvents(CAppData& data);

    // Called after a sign-in has set m_account; the main window sets its signed-in flag and
    // refreshes the account display (ShowAccountName, RefreshLoginButton).
    std::function<void(const QString& account)> onSignedIn;

    PageAction OnSignInPageEvent(const QString& elementId, const PageValues& values);
    PageAction OnUpdatePageEvent(const QString& elementId, const PageValues& values);

    // The update page reports an update.
    static bool UpdateAvailable(const QString& updateok);
    // A name that can be signed in: not empty after trimming, no control character.
    static bool IsUsableName(const QString& name);

private:
    PageAction SignIn(const PageValues& values);
    void OpenSignedInSite();
    void OpenDownloadPage();

    CAppData& m_data;
};
