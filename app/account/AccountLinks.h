#pragma once

// The main window's links to the web service: feedback (command 1005) asks AccountHost for a
// contact number and opens the chat link with it; the contact page (1006); the more-products
// menu (1007) with its entries (1246 to 1249). Pages open in the user's browser, http and https
// only. Without the host a link needs, "网络异常，请检查网络" is shown and nothing is sent.
//
// The contact query runs on a worker while the window keeps taking its events.
//
// Settings of the [service] section: ChatLink ("http..." with "%1" for the number; without it
// the contact page opens) and MoreProduct1 to MoreProduct4 ("caption|URL"; an entry without an
// http or https URL is left out, and with none the menu is not shown).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

class CMessageTarget;
class QWidget;

class AccountLinks {
public:
    static constexpr int kFeedbackCommand = 1005;
    static constexpr int kContactCommand = 1006;
    static constexpr int kMoreProductsCommand = 1007;
    static constexpr int kFirstProductCommand = 1246;
    static constexpr int kProductCount = 4;

    // The contact number in a feedback reply: the lines joined and trimmed must be 1 to 20 ASCII
    // digits, in a reply of at most 4 kB.
    static std::optional<QString> ContactNumberFromReply(const QByteArray& reply);

    struct Product {
        int command = 0;
        QString caption;
        QUrl address;
    };
    // The configured more-products entries, command numbers by setting (1246 for MoreProduct1).
    static QList<Product> Products();

    static void OnFeedback();
    static void OnContactPage();
    // Shows the menu 130 pixels left of the right edge and 75 below the top of the main window's
    // client area; the chosen command is posted to `owner` (handle it with OnMoreProduct).
    // False when no entry is configured (no menu) or nothing was chosen.
    static bool ShowMoreProducts(QWidget* mainWindow, CMessageTarget* owner);
    // Commands 1246 to 1249; false for any other command or an entry that is not configured.
    static bool OnMoreProduct(int command);
};
