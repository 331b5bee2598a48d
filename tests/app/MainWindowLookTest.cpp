#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include "app/account/RememberedSignIn.h"
#include "core/WindowMessages.h"
#include "prompts/CTipsDlg.h"
#include "tests/app/MainWindowFixture.h"

namespace {

using namespace main_window_test;

QByteArray MappedLibraries() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

// Answers the next real save prompt with Cancel once it is on screen; keeps a picture of the
// window with the prompt over it.
void CancelNextPrompt(QWidget* window, QImage* picture) {
    QTimer::singleShot(50, window, [window, picture] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* prompt = qobject_cast<CTipsDlg*>(w);
            if (!prompt || !prompt->isVisible()) continue;
            if (picture) {
                *picture = window->grab().toImage();
                QPainter painter(picture);
                painter.drawPixmap(prompt->geometry().topLeft() - window->geometry().topLeft(), prompt->grab());
            }
            prompt->CancelButton()->click();
            return;
        }
        CancelNextPrompt(window, picture);
    });
}

using MainWindowLook = MainWindowFixture;

// The executable never links the web engine: the account pages load it as a plugin on demand.
// CTest runs each test in a process of its own; run together, an account test may have loaded it.
TEST_F(MainWindowLook, NoWebEngineAfterStartUpOrTheSavePrompt) {
    if (MappedLibraries().contains("WebEngine")) GTEST_SKIP() << "an earlier test of this process opened a web page";
    CTarvelloDlg& w = Make();
    w.m_pageHooks.prompt = nullptr;  // the real prompt
    w.show();
    QApplication::processEvents();
    EXPECT_FALSE(MappedLibraries().contains("WebEngine"));
    w.OnShowBudgetTable();
    BuildBudget(1);
    CancelNextPrompt(&w, nullptr);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(MappedLibraries().contains("WebEngine"));
    g_appData.m_modified = 0;
    w.close();
}

// Pictures of the window in each view, for a person to look at: written only when
// PELLINVALE_SCREENSHOT_DIR names a folder.
TEST_F(MainWindowLook, Screenshots) {
    const QString folder = qEnvironmentVariable("PELLINVALE_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "PELLINVALE_SCREENSHOT_DIR not set";
    RememberedSignIn::Store(QStringLiteral("张工"), QString(), false);
    CTarvelloDlg& w = Make();
    w.show();
    QApplication::processEvents();
    auto save = [&](const char* name) {
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
    };
    save("start-page");
    w.OnShowBudgetTable();
    BuildBudget(2);
    save("table");
    const std::pair<int, const char*> lists[] = {{LIST_PAGE_DETAIL_BILL, "detail-bill"},
                                                 {LIST_PAGE_AUX_MATERIALS, "aux-list"},
                                                 {LIST_PAGE_MAIN_MATERIALS, "main-list"}};
    for (const auto& [code, name] : lists) {
        SendMessage(&w, WM_SHOW_LIST_PAGE, 0, code);
        save(name);
    }
    w.OnReturnToBudgetTable();
    w.m_pageHooks.prompt = nullptr;
    QImage prompt;
    CancelNextPrompt(&w, &prompt);
    w.close();
    EXPECT_TRUE(prompt.save(folder + QStringLiteral("/save-prompt.png")));
    EXPECT_TRUE(w.IsSignedIn());
    save("signed-in");
    g_appData.m_modified = 0;
    w.close();
}

}  // namespace
