/*
 * Drives the real main window with simulated mouse and key events, and reads grids, trees and PDFs
 * back as strings a test can compare. The free helpers work on the widget they are given. The
 * fixture's steps build on them and use `window`, so Open has to run first. Steps that meet a
 * modal dialog queue their answer with AnswerNext before the click that opens it, because that
 * click does not return until the dialog is closed. The hooks set in Open read projectFile and
 * promptAnswer when they are called, so a test can change either between steps.
 */
#include "tests/e2e/E2eFixture.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include "app/ProgressStrip.h"
#include "app/ProjectFileCommands.h"
#include "library/CAddListDlg.h"
#include "library/CChooseTempDlg.h"
#include "library/CItemDlg.h"
#include "platform/IniFile.h"
#include "prompts/CTemp_Information.h"
#include "table/CRoomDlg.h"

namespace e2e {

QStringList CellTexts(const CGrid1& grid) {
    QStringList rows;
    const GridModel& model = grid.Model();
    for (int r = 0; r < model.rows(); ++r) {
        QStringList row;
        for (int c = 0; c < model.cols(); ++c) row << model.cell(r, c).text;
        rows << row.join(QLatin1Char('|'));
    }
    return rows;
}

QStringList Merges(const CGrid1& grid) {
    QStringList out;
    const GridModel& model = grid.Model();
    for (int r = 0; r < model.rows(); ++r) {
        for (int c = 0; c < model.cols(); ++c) {
            const GridArea area = model.cellArea(r, c);
            // A merge is reported only from its top-left cell, and an unmerged cell, whose area
            // starts and ends at itself, is skipped. A merge over rows 0 to 1 and columns 1 to 3
            // gives "0,1-1,3" at cell (0,1); at (0,2) col1 is still 1, so nothing is added again.
            if (area.row1 != r || area.col1 != c || (area.row2 == r && area.col2 == c)) continue;
            out << QStringLiteral("%1,%2-%3,%4").arg(area.row1).arg(area.col1).arg(area.row2).arg(area.col2);
        }
    }
    return out;
}

// The comparison is exact, spaces included, so callers trim a name taken from a tree before
// looking for it here.
int FindRow(const CGrid1& grid, int col, const QString& text, int fromRow) {
    const GridModel& model = grid.Model();
    for (int r = fromRow; r < model.rows(); ++r) {
        if (model.cell(r, col).text == text) return r;
    }
    return -1;
}

void DoubleClick(QWidget* widget, const QPoint& at) {
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

void TypeIntoCellWithoutEnter(CGrid1& grid, int row, int col, const QString& text) {
    grid.SetCurrentCell(row, col);
    QApplication::processEvents();
    // CellRect is relative to the grid while the events go to its viewport, so the viewport's
    // offset is taken off: a centre at (140,50) with the viewport at (40,20) is clicked at
    // (100,30).
    const QPoint at = grid.CellRect(row, col).center() - grid.viewport()->pos();
    DoubleClick(grid.viewport(), at);
    // A fatal assertion leaves only this function, so a caller that needs the editor has to check
    // IsEditing() itself, as TypeIntoCell does.
    ASSERT_TRUE(grid.IsEditing()) << "cell " << row << "," << col << " took no edit";
    QLineEdit* editor = grid.Editor();
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QApplication::processEvents();
}

void TypeIntoCell(CGrid1& grid, int row, int col, const QString& text) {
    TypeIntoCellWithoutEnter(grid, row, col, text);
    if (!grid.IsEditing()) return;  // failed above
    QTest::keyClick(grid.Editor(), Qt::Key_Return);
    QApplication::processEvents();
}

// No double-click here: the keys go to the grid itself, and the typing has to open the editor. An
// empty `text` sends no key and so fails the editing check.
void TypeOverCell(CGrid1& grid, int row, int col, const QString& text) {
    grid.EnsureVisible(row, col);
    QApplication::processEvents();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      grid.CellRect(row, col).center() - grid.viewport()->pos());
    // Checked before typing, so that a click landing on another cell cannot overwrite that cell's
    // value.
    ASSERT_EQ(grid.CurrentRow(), row);
    ASSERT_EQ(grid.CurrentCol(), col);
    TypeText(&grid, text);
    ASSERT_TRUE(grid.IsEditing()) << "cell " << row << "," << col << " took no typing";
    QTest::keyClick(grid.Editor(), Qt::Key_Return);
    QApplication::processEvents();
}

void ClickNode(QTreeWidget* tree, QTreeWidgetItem* node, bool twice) {
    tree->scrollToItem(node);
    QApplication::processEvents();
    // visualItemRect is already in viewport coordinates, so no offset is subtracted. It is read
    // after the scroll because scrolling moves it.
    const QPoint at = tree->visualItemRect(node).center();
    if (twice) {
        DoubleClick(tree->viewport(), at);
    } else {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    }
    QApplication::processEvents();
}

void TypeText(QWidget* box, const QString& text) {
    // The character travels as the event's text with no key code. QTest::keyClicks goes through
    // Latin-1 and would lose Chinese text. A character outside the basic plane arrives as two
    // events, one per UTF-16 unit.
    for (const QChar ch : text) QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

QStringList PdfPages(const QString& pdf) {
    QProcess proc;
    proc.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    // A program that cannot start, a run over 30 seconds and a non-zero exit code all give an
    // empty list, so callers assert that pages came back before looking into them.
    if (!proc.waitForFinished(30000) || proc.exitCode() != 0) return {};
    QString text = QString::fromUtf8(proc.readAllStandardOutput());
    // The characters are listed one by one because \s would also match the form feed, which is
    // needed below to tell the pages apart.
    text.remove(QRegularExpression(QStringLiteral("[ \\t\\r\\n]")));
    QStringList pages = text.split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so "A\fB\f" splits into "A", "B" and "". Only
    // that last piece is dropped; a blank final page keeps its own entry.
    if (!pages.isEmpty() && pages.back().isEmpty()) pages.removeLast();
    return pages;
}

// ---- fixture ----------------------------------------------------------------------------------------

void E2eFixture::SetUp() {
    main_window_test::ResetDocumentState();
    // The handler captures this fixture, so TearDown has to put the old one back before the
    // fixture is gone.
    m_oldNotices = SetNoticeHandler([this](const QString& text, const QString&) { notices << text; });
}

void E2eFixture::TearDown() {
    if (window) {
        // With the modified flag cleared, closing does not ask to save. The window goes before the
        // notice handler is restored, so notices raised while closing still land in `notices`.
        g_appData.m_modified = 0;
        window->close();
        window.reset();
    }
    SetNoticeHandler(m_oldNotices);
    main_window_test::ResetDocumentState();
}

void SkipChooserAtStart() {
    const QString settings = g_appData.SettingsFilePath();
    // The settings folder may not exist yet in a fresh home.
    QDir().mkpath(QFileInfo(settings).absolutePath());
    CIniFile(settings).SetString(QStringLiteral("currentcfg"), QStringLiteral("OpenChooseTemp"), QStringLiteral("1"));
}

CTarvelloDlg& E2eFixture::Open(bool withStrip, const QString& commandLine) {
    // A user who ticked "打开软件不再提示": the start page alone greets the session.
    SkipChooserAtStart();
    // The new window is built before the pointer lets go of an old one, so a test that starts
    // another session resets `window` first.
    window = std::make_unique<CTarvelloDlg>(commandLine);
    CTarvelloDlg& w = *window;
    w.m_pageHooks.prompt = [this](int kind, int buttons) {
        prompts.push_back({kind, buttons});
        return promptAnswer;
    };
    // Save and open answer with the same path, which lets a test save and reopen one file; to save
    // under a second name it changes projectFile before the click.
    w.ProjectFiles().m_saveFileDialog = [this](const QString&) { return projectFile; };
    w.ProjectFiles().m_openFileDialog = [this](const QString&) { return projectFile; };
    if (!withStrip) w.Strip().m_startProgram = [](const QString&, const QStringList&, qint64*) { return false; };
    w.show();
    // gtest's fatal assertions need a void function, and this one returns a reference, so a
    // failure here is recorded and the session goes on.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    Settle();
    return w;
}

void E2eFixture::Settle(int ms) {
    QApplication::processEvents();
    if (ms > 0) QTest::qWait(ms);
    QApplication::processEvents();
}

void E2eFixture::Click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible() && widget->isEnabled()) << widget->objectName().toStdString();
    QTest::mouseClick(widget, Qt::LeftButton);
    Settle();
}

void E2eFixture::ChooseDefaultTemplateAndStart() {
    CTarvelloDlg& w = *window;
    ASSERT_EQ(w.CurrentViewState(), VIEW_START_PAGE);
    CAddListDlg& start = *w.StartPage();
    ASSERT_TRUE(start.isVisible());
    QTreeWidget* templates = start.SystemTree();
    ASSERT_GT(templates->topLevelItemCount(), 0);
    // The shipped default template heads the list.
    ClickNode(templates, templates->topLevelItem(0));
    EXPECT_EQ(g_appData.m_currentTemplate, 0);
    Click(start.NextButton());
    ASSERT_EQ(w.CurrentViewState(), VIEW_BUDGET_TABLE);
    ASSERT_TRUE(w.TablePage()->isVisible());
}

void E2eFixture::AddRoom(int roomType, const QString& length, const QString& width, bool openings,
                         bool defaults, const QString& height) {
    CTarvelloDlg& w = *window;
    bool answered = false;
    AnswerNext<CRoomDlg>(&w, [&](CRoomDlg& editor) {
        answered = true;
        const std::pair<const char*, QString> boxes[] = {{"1035", length}, {"1020", width}, {"1021", height}};
        for (const auto& [name, text] : boxes) {
            auto* box = editor.findChild<QLineEdit*>(QLatin1String(name));
            ASSERT_NE(box, nullptr) << name;
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, text);
        }
        if (openings) {
            QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("1001")), Qt::LeftButton);
            QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("1002")), Qt::LeftButton);
        }
        auto* defaultsBox = editor.findChild<QCheckBox*>(QStringLiteral("1070"));
        // A click toggles the box, so it is sent only when the state differs from `defaults`; a
        // missing or hidden box is left alone. The point near the left edge hits the check mark,
        // since the middle of a wide box can lie beyond its label, where a click does nothing.
        if (defaultsBox && defaultsBox->isVisible() && defaultsBox->isChecked() != defaults)
            QTest::mouseClick(defaultsBox, Qt::LeftButton, {}, QPoint(6, defaultsBox->height() / 2));
        QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
        if (editor.isVisible()) editor.reject();  // the test fails below rather than hanging here
    });
    QWidget* button = w.ItemPane()->RoomButton(roomType);
    DoubleClick(button, button->rect().center());
    Settle();
    EXPECT_TRUE(answered) << "no room editor came up";
}

QString E2eFixture::AddItemFromTree(int trade, int index) {
    QTreeWidget* tree = window->ItemPane()->CategoryTree();
    QTreeWidgetItem* tradeNode = tree->topLevelItem(trade);
    // An empty name tells the caller that nothing was added: with `index` 0, a trade without
    // children has childCount 0 and ends here.
    if (!tradeNode || tradeNode->childCount() <= index) return {};
    // A child of a collapsed node has no visible rectangle to click.
    tradeNode->setExpanded(true);
    QTreeWidgetItem* leaf = tradeNode->child(index);
    const QString name = leaf->text(0);
    ClickNode(tree, leaf, true);
    return name;
}

QString E2eFixture::AddItemBySearch(const QString& part) {
    CItemDlg& pane = *window->ItemPane();
    pane.SearchEdit()->setFocus();
    TypeText(pane.SearchEdit(), part);
    Settle();
    if (pane.SearchTree()->topLevelItemCount() == 0) return {};
    // Results can be nested, so the first branch is followed down to its leaf; a top-level node
    // without children is the hit itself.
    QTreeWidgetItem* hit = pane.SearchTree()->topLevelItem(0);
    while (hit->childCount() > 0) hit = hit->child(0);
    const QString name = hit->text(0);
    ClickNode(pane.SearchTree(), hit, true);
    // TypeText does not select what the box holds, so text left here would run together with the
    // next search.
    pane.SearchEdit()->clear();
    Settle();
    return name;
}

void E2eFixture::SetProfitRate(const QString& rate) {
    CTarvelloDlg& w = *window;
    bool answered = false;
    AnswerNext<CTemp_Information>(&w, [&](CTemp_Information& entry) {
        answered = true;
        entry.ProfitEdit()->setFocus();
        QTest::keyClicks(entry.ProfitEdit(), rate);
        QTest::mouseClick(entry.SureButton(), Qt::LeftButton);  // the rate is checked
        QTest::mouseClick(entry.SureButton(), Qt::LeftButton);  // "确定统一设置项目利润?"
        // Closing an entry that is still open lets the click below return. `answered` proves only
        // that the dialog came up, so a test checks separately that the rate was taken.
        if (entry.isVisible()) entry.reject();
    });
    Click(w.Button(IDC_SET_PROFIT));
    Settle();
    EXPECT_TRUE(answered) << "no profit entry came up";
}

}  // namespace e2e
