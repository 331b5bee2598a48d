// Shows the sign-in window and the update popup against a web service given on the command line:
//   AccountDemo 127.0.0.1:8080
// sets PortalHost and AccountHost of the data folder's settings to that host, opens a small main
// window with the update check, a sign-in button and the links.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "app/account/AccountEvents.h"
#include "app/account/AccountLinks.h"
#include "app/account/RememberedSignIn.h"
#include "app/account/SignInWindow.h"
#include "app/account/UpdateCheck.h"
#include "app/account/UsageReports.h"
#include "core/CAppData.h"
#include "core/ServiceHosts.h"
#include "skin/Skin.h"

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pellinvale");
    dsLoadSkin(QStringLiteral("ControlSKin"), 0);
    const QStringList args = QApplication::arguments();
    if (args.size() > 1) {
        SetServiceHost(ServiceEndpoint::PortalHost, args.at(1));
        SetServiceHost(ServiceEndpoint::AccountHost, args.at(1));
    }
    g_appData.ReadMacAddress();

    QWidget window;
    window.setWindowTitle(QStringLiteral("AccountDemo"));
    window.resize(900, 600);
    auto* layout = new QVBoxLayout(&window);
    auto* account = new QLabel(&window);
    auto* signIn = new QPushButton(QStringLiteral("登录"), &window);
    auto* contact = new QPushButton(QStringLiteral("联系我们"), &window);
    layout->addWidget(account);
    layout->addWidget(signIn);
    layout->addWidget(contact);
    layout->addStretch();

    AccountEvents events(g_appData);
    events.onSignedIn = [account](const QString& name) { account->setText(name); };
    if (RememberedSignIn::Restore(g_appData)) account->setText(g_appData.m_account);
    QObject::connect(signIn, &QPushButton::clicked, &window, [&] {
        if (!g_appData.m_account.isEmpty()) {
            RememberedSignIn::SignOut(g_appData);
            account->clear();
        } else {
            SignInWindow::Run(&window, events);
        }
    });
    QObject::connect(contact, &QPushButton::clicked, &window, [] { AccountLinks::OnContactPage(); });
    UpdateCheck update(&window, events, 1000);
    UsageReports::StartStatistics(g_appData);
    window.show();
    const int result = app.exec();
    SendUsageReportAtExit(g_appData, QDeadlineTimer(3000));
    return result;
}
