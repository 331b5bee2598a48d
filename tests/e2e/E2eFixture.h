#pragma once

// The real main window in a fresh home with the shipped data beside the test program, driven as
// a user drives it: mouse clicks on its buttons and trees, keys typed into its boxes and grid
// cells. What the user would answer in a modal step is answered by the test: the yes/no prompts
// through the window's prompt seam (each is recorded), the file dialogs through the pages' dialog
// seams, and the program's own modal dialogs (room editor, profit entry, template chooser) by
// clicking and typing into them once they are on screen. Notices are recorded, never shown.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <vector>

#include "app/CTarvelloDlg.h"
#include "core/CAppData.h"
#include "grid/CGrid1.h"
#include "platform/Notice.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/TempHome.h"

namespace e2e {

// Every cell text of a grid, one string per row (cells joined by '|').
QStringList CellTexts(const CGrid1& grid);
// Every merged range of a grid ("r1,c1-r2,c2"), in row order.
QStringList Merges(const CGrid1& grid);
// The first row at or below `fromRow` whose cell `col` reads `text`; -1 when none does.
int FindRow(const CGrid1& grid, int col, const QString& text, int fromRow = 0);

// What a double-click delivers: press, release, double-click, release.
void DoubleClick(QWidget* widget, const QPoint& at);
// Mouse and keys on a grid cell: a double-click opens its editor, the text is typed over what
// it held, Enter commits it.
void TypeIntoCell(CGrid1& grid, int row, int col, const QString& text);
// The same without the Enter: the editor stays open with the text typed.
void TypeIntoCellWithoutEnter(CGrid1& grid, int row, int col, const QString& text);
// A click on a grid cell, then `text` typed over it key by key and Enter.
void TypeOverCell(CGrid1& grid, int row, int col, const QString& text);
// A click on a node of a tree (scrolled into view first); `twice` double-clicks it.
void ClickNode(QTreeWidget* tree, QTreeWidgetItem* node, bool twice = false);
// Types `text` into the focused box one key event per character, as an input method sends it.
void TypeText(QWidget* box, const QString& text);

// Runs `answer` on the first visible top-level widget of type T once one is on screen (polled
// every 20 ms for at most 5 s); a modal dialog of the program waits in its own event loop then.
template <typename T>
void AnswerNext(QObject* context, std::function<void(T&)> answer, int triesLeft = 250) {
    QTimer::singleShot(20, context, [context, answer = std::move(answer), triesLeft]() mutable {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<T*>(top); dialog && dialog->isVisible()) {
                answer(*dialog);
                return;
            }
        }
        if (triesLeft > 0) AnswerNext<T>(context, std::move(answer), triesLeft - 1);
    });
}

// Writes the setting "打开软件不再提示" into the settings file of the current home, so no template
// chooser comes up 600 ms after start-up.
void SkipChooserAtStart();

// The text of each page of a PDF (through pdftotext), white space removed; empty when it cannot
// be read.
QStringList PdfPages(const QString& pdf);

class E2eFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The main window as the program builds it, started with `commandLine`, shown; no progress
    // strip program is started unless `withStrip`.
    CTarvelloDlg& Open(bool withStrip = false, const QString& commandLine = {});
    // Lets posted messages, timers and repaints run for `ms`.
    static void Settle(int ms = 0);
    void Click(QWidget* widget);

    // The journey's steps, each through the window's own controls.
    void ChooseDefaultTemplateAndStart();
    // A room through the room editor: measures typed, with `openings` one door and one window.
    void AddRoom(int roomType, const QString& length, const QString& width, bool openings, bool defaults,
                 const QString& height = QStringLiteral("2.8"));
    // Adds the leaf item `index` of trade `trade` by a double-click in the category tree; returns
    // its name.
    QString AddItemFromTree(int trade, int index);
    // Types `part` into the search box and double-clicks the first result; returns its name.
    QString AddItemBySearch(const QString& part);
    void SetProfitRate(const QString& rate);

    TempHome home;
    std::unique_ptr<CTarvelloDlg> window;
    // Prompts the window asked (kind, buttons) and the answer the test gives to each.
    std::vector<std::pair<int, int>> prompts;
    int promptAnswer = 0;
    QStringList notices;
    // What the save and open dialogs of project files answer (empty: cancelled).
    QString projectFile;
    NoticeHandler m_oldNotices;
};

}  // namespace e2e
