// Feeds page events with arbitrary ids and values: the first line is the element id, the next
// ones name, password, loginok and updateok. A sign-in happens only with a usable name and a
// loginok holding "true"; nothing else changes the account.
#include <QByteArray>
#include <QList>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "app/account/AccountEvents.h"
#include "core/CAppData.h"
#include "platform/Notice.h"

namespace {
void PrivateHome() {
    static QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (home.path() + QStringLiteral("/Documents")).toUtf8());
    SetNoticeHandler([](const QString&, const QString&) {});
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (PrivateHome(), true);
    (void)ready;
    const QList<QByteArray> lines =
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).split('\n');
    const auto line = [&lines](int i) { return i < lines.size() ? QString::fromUtf8(lines[i]) : QString(); };
    PageValues values;
    values.name = line(1);
    values.password = line(2);
    values.loginok = line(3);
    values.updateok = line(4);
    g_appData.m_account = QStringLiteral("before");
    AccountEvents events(g_appData);
    const QString id = line(0);
    const PageAction action = events.OnSignInPageEvent(id, values);
    const bool signedIn = id == u"clientlogin" && action == PageAction::CloseWindow;
    if (signedIn && (g_appData.m_account != values.name || !AccountEvents::IsUsableName(values.name) ||
                     !values.loginok.contains(QStringLiteral("true"))))
        abort();
    if (id == u"clientlogin" && !signedIn && g_appData.m_account != QStringLiteral("before")) abort();
    events.OnUpdatePageEvent(id, values);
    AccountEvents::UpdateAvailable(values.updateok);
    return 0;
}
