/*
 * Exercises the skin functions in two halves. In the first, a pop-up menu is opened from inside a
 * message handler and the id of the chosen item reaches the owner as a command delivered later; a
 * chooser callback answers in the user's place, except in one test that runs the real menu. In the
 * second, widgets receive named elements, drawing items and tree icons, and the outcome is read
 * from grabbed pictures, properties, captions and icons. The application's style sheet must be
 * loaded before these looks mean anything, which the second fixture sees to.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "platform/Messages.h"
#include "skin/Skin.h"

namespace {

constexpr unsigned kOpenMenu = kUserMessageBase + 1;

// The command number is filled in for a "command" event and stays 0 for the others.
struct Logged {
    std::string event;
    unsigned command = 0;
};

// A page that opens a pop-up menu from its handler and logs what happens when.
class MenuOwner : public CMessageTarget {
public:
    // Entered twice for a successful choice: first for kOpenMenu, then for WM_COMMAND_MSG with the
    // id in wParam. If the command were sent from within dsTrackPopupMenu, its entry would land in
    // the log before "menu chose", so the order of the log shows that it was held back.
    MsgResult OnMessage(unsigned msg, MsgWParam wParam, MsgLParam lParam) override {
        if (msg == kOpenMenu) {
            log.push_back({"handler begins"});
            const bool chosen = dsTrackPopupMenu(menu, 2, 100, 100, this, QStringLiteral("accuracyMenu"));
            log.push_back({chosen ? "menu chose" : "menu chose nothing"});
            log.push_back({"handler ends"});
        } else if (msg == WM_COMMAND_MSG) {
            log.push_back({"command", static_cast<unsigned>(wParam)});
            EXPECT_EQ(lParam, 0);
        }
        return 0;
    }

    // Not owned, and to be set before kOpenMenu is sent.
    QMenu* menu = nullptr;
    std::vector<Logged> log;
};

// The command id travels in the action's data. An action without data, such as noId below, has
// nothing to send and counts as no choice.
QAction* AddCommand(QMenu* menu, const QString& text, unsigned id) {
    QAction* action = menu->addAction(text);
    action->setData(id);
    return action;
}

// The table page's operation menu with a sub-menu, as the pages build them.
struct SampleMenu {
    SampleMenu() {
        edit = AddCommand(&menu, QStringLiteral("编辑"), 1232);
        separator = menu.addSeparator();
        disabled = AddCommand(&menu, QStringLiteral("删除"), 1233);
        // It has a proper id, so being disabled is the only reason left for not delivering it.
        disabled->setEnabled(false);
        noId = menu.addAction(QStringLiteral("说明"));
        sub = menu.addMenu(QStringLiteral("移动至"));
        moveFirst = AddCommand(sub, QStringLiteral("第一"), 1625);
    }
    // The menu owns its actions and the sub-menu, so the pointers below are valid as long as the
    // sample lives.
    QMenu menu;
    QMenu* sub;
    QAction* edit;
    QAction* separator;
    QAction* disabled;
    QAction* noId;
    QAction* moveFirst;
};

// The tests run no main loop, so a posted command normally arrives only when this is called.
void DeliverPosted() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

class PopupMenuTest : public ::testing::Test {
protected:
    // The chooser is global and the tests' lambdas refer to their local variables. Left in place,
    // it would be called by a later test after those variables are gone, and the real menu would
    // not run.
    void TearDown() override { SetPopupMenuChooser({}); }
};

TEST_F(PopupMenuTest, ChosenCommandReachesOwnerOnlyAfterTheOpeningHandlerReturned) {
    SampleMenu sample;
    MenuOwner owner;
    owner.menu = &sample.menu;
    SetPopupMenuChooser([&](QMenu*, const QPoint&) { return sample.edit; });

    // SendMessage returns after the handler has finished, so the three entries checked next are
    // all that happened inside it.
    SendMessage(&owner, kOpenMenu);
    ASSERT_EQ(owner.log.size(), 3u);
    EXPECT_EQ(owner.log[0].event, "handler begins");
    EXPECT_EQ(owner.log[1].event, "menu chose");
    EXPECT_EQ(owner.log[2].event, "handler ends");

    DeliverPosted();
    ASSERT_EQ(owner.log.size(), 4u);
    EXPECT_EQ(owner.log[3].event, "command");
    EXPECT_EQ(owner.log[3].command, 1232u);
}

TEST_F(PopupMenuTest, OnlyARealCommandIsDelivered) {
    struct Case {
        const char* name;
        // Each row gets a fresh SampleMenu, so the table cannot hold an action itself, only which
        // member of the sample to pick.
        QAction* SampleMenu::*choice;  // null member: the menu was dismissed
        unsigned expected;             // 0: nothing reaches the owner
    };
    const Case cases[] = {
        {"plain item", &SampleMenu::edit, 1232},
        {"item of a sub-menu", &SampleMenu::moveFirst, 1625},
        {"dismissed", nullptr, 0},
        {"separator", &SampleMenu::separator, 0},
        {"disabled item", &SampleMenu::disabled, 0},
        {"item without a command id", &SampleMenu::noId, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SampleMenu sample;
        MenuOwner owner;
        owner.menu = &sample.menu;
        QAction* chosen = c.choice ? sample.*c.choice : nullptr;
        SetPopupMenuChooser([&](QMenu*, const QPoint&) { return chosen; });

        SendMessage(&owner, kOpenMenu);
        DeliverPosted();
        std::vector<unsigned> commands;
        for (const Logged& entry : owner.log) {
            if (entry.event == "command") commands.push_back(entry.command);
        }
        // The return value must agree with the delivery: picking an item that sends no command is
        // reported like a dismissed menu.
        EXPECT_EQ(owner.log[1].event, c.expected ? "menu chose" : "menu chose nothing");
        EXPECT_EQ(commands, c.expected ? std::vector<unsigned>{c.expected} : std::vector<unsigned>{});
    }
}

TEST_F(PopupMenuTest, RunsTheRealMenuAtThePointAndSkinsItWithItsSubMenus) {
    SampleMenu sample;
    MenuOwner owner;
    owner.menu = &sample.menu;
    QPoint shownAt;
    // The user picks the first item with the keyboard while the menu's own loop runs.
    QTimer::singleShot(50, [&] {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        shownAt = popup->pos();
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
    });

    SendMessage(&owner, kOpenMenu);
    DeliverPosted();

    ASSERT_EQ(owner.log.size(), 4u);
    EXPECT_EQ(owner.log[3].command, 1232u);
    EXPECT_EQ(shownAt, QPoint(100, 100));
    // The sub-menu was never opened, so it must have been skinned together with its parent.
    for (QMenu* menu : {&sample.menu, sample.sub}) {
        EXPECT_EQ(menu->property(kSkinKindProperty).toString(), "menu");
        EXPECT_EQ(menu->property(kSkinElementProperty).toString(), "accuracyMenu");
    }
}

TEST_F(PopupMenuTest, CommandForAnOwnerThatIsGoneIsDropped) {
    SampleMenu sample;
    auto owner = std::make_unique<MenuOwner>();
    SetPopupMenuChooser([&](QMenu*, const QPoint&) { return sample.edit; });
    // The result tells that a command was chosen, not that it will arrive; the owner is destroyed
    // before the posted command is delivered.
    EXPECT_TRUE(dsTrackPopupMenu(&sample.menu, 2, 0, 0, owner.get()));
    owner.reset();
    DeliverPosted();  // must not reach the destroyed owner
    // The chooser still picks a valid item, so the missing owner alone makes this fail.
    EXPECT_FALSE(dsTrackPopupMenu(&sample.menu, 2, 0, 0, nullptr));
}

// ---------------------------------------------------------------- looks

class SkinLookTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dsLoadSkin(QStringLiteral("ControlSKin"), 0)); }

    // Polishing first makes sure the style sheet has been applied to a widget that was never
    // shown; otherwise the picture could show it before styling.
    static QImage Look(QWidget& widget) {
        widget.ensurePolished();
        return widget.grab().toImage();
    }
};

TEST_F(SkinLookTest, LoadsOnlyAKnownSkin) {
    EXPECT_TRUE(dsLoadSkin(QStringLiteral("ControlSKin"), 0));  // again: nothing changes
    EXPECT_FALSE(dsLoadSkin(QStringLiteral("NoSuchSkin"), 0));
    EXPECT_FALSE(dsLoadSkin(QString(), 0));
    // Comes after the two refused loads, so it also shows that a failed load does not clear the
    // style that is in place.
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
}

TEST_F(SkinLookTest, SkinningAgainWithAnotherElementChangesTheLook) {
    struct Case {
        const char* name;
        // Each call makes a new widget without a parent, and the caller must take ownership, as
        // the unique_ptr below does.
        QWidget* (*make)();
        int kind;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"button", [] { return static_cast<QWidget*>(new QPushButton("确定")); }, SKIN_KIND_BUTTON,
         "TipsDlgCancel", "TipsDlgOK"},
        {"dialog", [] { return static_cast<QWidget*>(new QDialog); }, SKIN_KIND_DIALOG, "All_Pop_up_Dlg",
         "maindialog"},
        {"page", [] { return new QWidget; }, SKIN_KIND_PAGE, "Childdialog", "Itemdialog"},
        {"edit", [] { return static_cast<QWidget*>(new QLineEdit("5")); }, SKIN_KIND_EDIT,
         "SetProfit_LossEdit", "SetProfit_remind"},
        {"static", [] { return static_cast<QWidget*>(new QLabel("生成成功")); }, SKIN_KIND_STATIC,
         "SaveDlgstatic", "Font16_Dlgstatic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> widget(c.make());
        // One size for all pictures of a case, so that a difference between them comes from the
        // look and not from the dimensions.
        widget->resize(120, 40);
        // The skin is already loaded at this point, so this is the look of a widget that has not
        // been given an element.
        const QImage plain = Look(*widget);

        dsSkinWindow(widget.get(), c.kind, c.first, 1);
        const QImage first = Look(*widget);
        dsSkinWindow(widget.get(), c.kind, c.second, 0);
        const QImage second = Look(*widget);

        EXPECT_EQ(widget->property(kSkinElementProperty).toString(), c.second);
        EXPECT_NE(plain, first);
        EXPECT_NE(first, second);
        // Going back to the first element must leave no trace of the second; a leftover colour or
        // font would make the pictures differ.
        dsSkinWindow(widget.get(), c.kind, c.first, 1);
        EXPECT_EQ(Look(*widget), first) << "the same element gives the same look";
    }
}

TEST_F(SkinLookTest, WindowCarryingTheNoSkinPropertyKeepsThePlatformLook) {
    QPushButton reference("确定");
    QPushButton exempt("确定");
    // Same caption and same size for both, so the skin is the only thing that can set their
    // pictures apart.
    for (QPushButton* b : {&reference, &exempt}) b->resize(80, 28);
    // The presence of a value is what exempts the window. Here it is the window's address, while
    // the guard's test gets the same effect with a plain string.
    exempt.setProperty(kNoSkinProperty, QVariant::fromValue(reinterpret_cast<quintptr>(&exempt)));

    dsSkinWindow(&exempt, SKIN_KIND_BUTTON, QStringLiteral("TipsDlgOK"), 1);
    // Drawing items are held off as well as elements, hence the check for a missing icon below.
    dsSetDrawItemValue(&exempt, QStringLiteral("BTN_Temp_Image"), QStringLiteral("btn_Temp_Fail.button"), 1);
    EXPECT_FALSE(exempt.property(kSkinElementProperty).isValid());
    EXPECT_TRUE(exempt.icon().isNull());
    EXPECT_EQ(Look(exempt), Look(reference));

    // Without the property the same call skins it.
    exempt.setProperty(kNoSkinProperty, QVariant());
    // Setting an invalid QVariant, as above, removes a dynamic property entirely, so the button
    // now counts as a window that was never exempt.
    dsSkinWindow(&exempt, SKIN_KIND_BUTTON, QStringLiteral("TipsDlgOK"), 1);
    EXPECT_NE(Look(exempt), Look(reference));
}

TEST_F(SkinLookTest, PicturesFollowElementsAndDrawingItems) {
    // Each step either skins the button with an element or sets a drawing item; afterwards the
    // button shows the caption and has (or lacks) an icon.
    struct Step {
        bool skin;  // false: drawing item "Length_Image"
        const char* name;
        const char* caption;
        bool icon;
    };
    struct Case {
        const char* name;
        const char* ownText;
        std::vector<Step> steps;
    };
    // The rows show which source of a picture wins. A picture that came with an element goes when
    // the next element is set, so TipsDlgOK clears the caption and icon of TipsDlgTitle. One set
    // as a drawing item replaces the element's picture and survives a later element, so the icon
    // is still there after TempSure. Some pictures are shown as a caption, but only on a button
    // without text of its own: BTN_AreaS.button writes 面积 on an empty button and leaves 宽 alone.
    const Case cases[] = {
        {"label button changes its caption picture",
         "",
         {{true, "BTN_Length", "", false},
          {false, "BTN_AreaS.button", "面积", false},
          {false, "btn_length.button", "长度", false},
          {false, "BTN_TotalLenS.button", "周长", false}}},
        {"element picture goes with its element",
         "",
         {{true, "TipsDlgTitle", "提示", true}, {true, "TipsDlgOK", "", false}}},
        {"drawing item stays over a re-skin",
         "",
         {{true, "btn_Temp_Success", "", true},
          {false, "btn_Temp_Fail.button", "", true},
          {true, "TempSure", "", true}}},
        {"own text is never replaced",
         "宽",
         {{false, "btn_width.button", "宽", false}, {false, "BTN_AreaS.button", "宽", false}}},
        {"unknown value leaves the picture",
         "",
         {{false, "BTN_AreaS.button", "面积", false}, {false, "NoSuchPicture", "面积", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One button goes through all steps of a case, so the order of the steps matters and each
        // expectation builds on the ones before it.
        QPushButton button(QString::fromUtf8(c.ownText));
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.name);
            if (step.skin) {
                dsSkinWindow(&button, SKIN_KIND_BUTTON, step.name, 1);
            } else {
                dsSetDrawItemValue(&button, QStringLiteral("Length_Image"), step.name, 1);
            }
            EXPECT_EQ(button.text(), QString::fromUtf8(step.caption));
            EXPECT_EQ(!button.icon().isNull(), step.icon);
        }
    }
}

TEST_F(SkinLookTest, TreeNodesTakeTheirIconsAndKeepTheirItems) {
    QTreeWidget tree;
    // Both items belong to the tree, directly or through their parent item, and are deleted with
    // it.
    auto* trade = new QTreeWidgetItem(&tree, {QStringLiteral("水电工程")});
    auto* item = new QTreeWidgetItem(trade, {QStringLiteral("开槽")});

    dsSetDrawItemValueEx(&tree, trade, 0, QStringLiteral("treeitemicon"), QStringLiteral("tree2.alltask"), 1);
    dsSetDrawItemValueEx(&tree, item, 0, QStringLiteral("treeitemicon"), QStringLiteral("tree2.downloaded"),
                         1);
    dsSetDrawItemValueEx(&tree, item, 0, QStringLiteral("collapseicon"), QStringLiteral("tree2.expand"), 0);
    EXPECT_FALSE(trade->icon(0).isNull());
    EXPECT_FALSE(item->icon(0).isNull());
    // All drawing items of a node are kept in one map under a single role, keyed by name. Setting
    // collapseicon must therefore add an entry and leave the earlier treeitemicon as it was.
    const QVariantMap items = item->data(0, SkinDrawItemRole).toMap();
    EXPECT_EQ(items.value("treeitemicon").toString(), "tree2.downloaded");
    EXPECT_EQ(items.value("collapseicon").toString(), "tree2.expand");

    // A value without a picture takes the icon off.
    dsSetDrawItemValueEx(&tree, trade, 0, QStringLiteral("treeitemicon"), QStringLiteral("tree2.none"), 1);
    EXPECT_TRUE(trade->icon(0).isNull());
    // Nothing is checked afterwards: the call with no item only has to return without crashing.
    dsSetDrawItemValueEx(&tree, nullptr, 0, QStringLiteral("treeitemicon"), QStringLiteral("tree2.additem"),
                         1);
}

// A page skinned as the pages do it: the look of the program in one picture. The disabled page
// button marks the page on show and must stand out from the others.
TEST_F(SkinLookTest, SamplePageShowsTheCurrentTabApart) {
    QWidget page;
    page.resize(430, 360);
    dsSkinWindow(&page, SKIN_KIND_PAGE, QStringLiteral("Itemdialog"), 1);
    struct Control {
        QWidget* widget;
        int kind;
        const char* element;
        QRect place;
    };
    // The controls are children of the page, which lives on the stack and deletes them at the end
    // of the test.
    auto* budget = new QPushButton(QStringLiteral("家装预算"), &page);
    auto* bill = new QPushButton(QStringLiteral("工程清单"), &page);
    auto* aux = new QPushButton(QStringLiteral("材料清单"), &page);
    auto* tree = new QTreeWidget(&page);
    auto* check = new QCheckBox(QStringLiteral("五金/耗材"), &page);
    auto* search = new QLineEdit(&page);
    auto* room = new QPushButton(QStringLiteral("主卧"), &page);
    auto* ok = new QPushButton(QStringLiteral("确定"), &page);
    auto* cancel = new QPushButton(QStringLiteral("取消"), &page);
    auto* progress = new QProgressBar(&page);
    const Control controls[] = {
        {budget, SKIN_KIND_BUTTON, "ListHalf", {1, 0, 208, 32}},
        {bill, SKIN_KIND_BUTTON, "ListReport", {1, 33, 208, 32}},
        {aux, SKIN_KIND_BUTTON, "PrincipalList", {1, 66, 208, 32}},
        {search, SKIN_KIND_EDIT, "SearchEdit", {8, 106, 196, 24}},
        {tree, SKIN_KIND_TREE, "TreeCtrlCategory", {4, 136, 204, 180}},
        {room, SKIN_KIND_BUTTON, "btn_AddItemRoomName", {230, 10, 60, 22}},
        {check, SKIN_KIND_CHECK, "", {230, 50, 150, 22}},
        {progress, SKIN_KIND_PROGRESS, "Tempprogress", {230, 90, 180, 9}},
        {cancel, SKIN_KIND_BUTTON, "TipsDlgCancel", {230, 320, 80, 26}},
        {ok, SKIN_KIND_BUTTON, "TipsDlgOK", {330, 320, 80, 26}},
    };
    for (const Control& c : controls) {
        dsSkinWindow(c.widget, c.kind, c.element, 0);
        c.widget->setGeometry(c.place);
    }
    budget->setEnabled(false);  // the page on show
    check->setChecked(true);
    search->setPlaceholderText(QStringLiteral("搜索定额"));
    progress->setValue(40);
    const char* trades[] = {"水电工程", "泥瓦工程", "木作工程"};
    for (const char* trade : trades) {
        auto* node = new QTreeWidgetItem(tree, {QString::fromUtf8(trade)});
        dsSetDrawItemValueEx(tree, node, 0, "treeitemicon", "tree2.alltask", 1);
        for (const char* name : {"开槽", "布线"}) {
            auto* child = new QTreeWidgetItem(node, {QString::fromUtf8(name)});
            dsSetDrawItemValueEx(tree, child, 0, "treeitemicon", "tree2.downloaded", 1);
        }
    }
    tree->expandAll();
    tree->setHeaderHidden(true);
    // Selects the second task of the first trade, so that the picture also shows how a selected
    // row looks.
    tree->setCurrentItem(tree->topLevelItem(0)->child(1));

    // grab() draws the children too, so one picture holds all the controls although the page is
    // never shown.
    const QImage shot = Look(page);
    if (const QByteArray dir = qgetenv("PELLINVALE_SCREENSHOT_DIR"); !dir.isEmpty()) {
        shot.save(QString::fromLocal8Bit(dir) + "/skin-sample-page.png");
    }
    // The first page button covers y 0 to 31 and the second y 33 to 64. The points 16 and 49
    // therefore lie 16 pixels below the top of each, and x 100 falls within both, so the same spot
    // of two buttons is compared.
    const QPoint currentTab(100, 16);
    const QPoint otherTab(100, 49);
    EXPECT_NE(shot.pixel(currentTab), shot.pixel(otherTab));
    // The buttons are 80 wide, so 20 pixels right of the centre is still inside them but beside
    // the middle, where a caption normally stands. The comparison is meant for the background of
    // OK and Cancel, not their letters.
    EXPECT_NE(shot.pixel(ok->geometry().center() + QPoint(20, 0)),
              shot.pixel(cancel->geometry().center() + QPoint(20, 0)));
}

}  // namespace
