#pragma once

// Opens the sign-in window of the account command: loads the web-page plugin, requests the
// sign-in page on AccountHost with the remembered account and password, and passes the page's
// clicks to AccountEvents. Without AccountHost (or without the plugin) it shows
// "网络异常，请检查网络" and opens nothing; when the page leaves the service host it is hidden
// and the same notice is shown.

class AccountEvents;
class QDialog;
class QWidget;

class SignInWindow {
public:
    // The window, not yet shown; null when it cannot be opened (the notice has been shown).
    // The caller owns it.
    static QDialog* Create(QWidget* parent, AccountEvents& events);
    // Create + exec; returns the dialog's result (0 when it could not be opened).
    static int Run(QWidget* parent, AccountEvents& events);
};
