/*
 * Checks a dimming layer laid over a window and a guard object that keeps one window out of
 * skinning while it exists. Both are tied to a widget they do not own, so the tests end the two
 * lifetimes in either order, helper first and window first. The dimming is judged by the colour of
 * a grabbed pixel, the exemption by the dynamic properties found on the widget after dsSkinWindow.
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include "prompts/CMaskWindow.h"
#include "prompts/CNoSkinGuard.h"
#include "skin/Skin.h"

namespace {

QRgb PixelAt(QWidget& widget, QPoint point) { return widget.grab().toImage().pixel(point); }

TEST(CMaskWindowTest, DimsTheOwnersClientAreaUntilHidden) {
    QWidget owner;
    owner.setAutoFillBackground(true);
    QPalette palette = owner.palette();
    palette.setColor(QPalette::Window, Qt::white);
    owner.setPalette(palette);
    owner.resize(400, 300);
    // The button is the owner's one child before the mask comes, so the child counts below read 2
    // with the layer and 1 without it. Its rectangle contains the probe point (50, 25).
    auto* button = new QPushButton(QStringLiteral("打开"), &owner);
    button->setGeometry(10, 10, 80, 30);
    owner.show();

    CMaskWindow mask;
    EXPECT_EQ(mask.m_alpha, 100);
    EXPECT_FALSE(mask.Show(nullptr));
    EXPECT_EQ(mask.Window(), nullptr);
    mask.Hide();  // nothing shown: nothing happens

    ASSERT_TRUE(mask.Show(&owner));
    EXPECT_EQ(mask.m_alpha, 150);
    EXPECT_EQ(mask.m_color, QColor(Qt::black));
    QWidget* layer = mask.Window();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->geometry(), owner.rect());
    EXPECT_TRUE(layer->testAttribute(Qt::WA_TransparentForMouseEvents));
    // White under black at 150 of 255 leaves 105 of 255.
    EXPECT_NEAR(qRed(PixelAt(owner, {300, 200})), 105, 2);
    // childAt passes over widgets that are transparent for mouse events, so the layer lying on top
    // does not hide the button from it.
    EXPECT_EQ(owner.childAt(50, 25), button) << "the pointer still reaches the controls";

    owner.resize(500, 350);
    EXPECT_EQ(layer->geometry(), owner.rect()) << "the layer follows the owner's size";

    ASSERT_TRUE(mask.Show(&owner));  // again: one layer, not two
    EXPECT_EQ(owner.findChildren<QWidget*>().size(), 2);

    mask.Hide();
    EXPECT_EQ(mask.Window(), nullptr);
    EXPECT_EQ(qRed(PixelAt(owner, {300, 200})), 255);
    EXPECT_EQ(owner.findChildren<QWidget*>().size(), 1);
}

TEST(CMaskWindowTest, EndsWithItsOwnerOrItself) {
    auto owner = std::make_unique<QWidget>();
    {
        CMaskWindow mask;
        ASSERT_TRUE(mask.Show(owner.get()));
    }
    EXPECT_TRUE(owner->findChildren<QWidget*>().isEmpty());

    CMaskWindow mask;
    ASSERT_TRUE(mask.Show(owner.get()));
    owner.reset();  // the owner takes the layer along
    EXPECT_EQ(mask.Window(), nullptr);
    mask.Hide();
}

TEST(CNoSkinGuardTest, KeepsAWindowUnskinnedForItsLifetimeOnly) {
    struct Case {
        const char* name;
        bool propertyBefore;  // the window carried the property before the guard
        bool skinnedAfter;    // dsSkinWindow works once the guard has ended
    };
    const Case cases[] = {
        {"plain window", false, true},
        {"window exempt already", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPushButton tree;
        // A property that was there first belongs to someone else, so the guard must leave it in
        // place when it ends.
        if (c.propertyBefore) tree.setProperty(kNoSkinProperty, QStringLiteral("page's own"));
        {
            CNoSkinGuard guard(&tree);
            EXPECT_TRUE(tree.property(kNoSkinProperty).isValid());
            if (!c.propertyBefore) {
                // In a plain window the value is the window's own address. The other case checks
                // only that some valid value is present.
                EXPECT_EQ(tree.property(kNoSkinProperty).value<quintptr>(),
                          reinterpret_cast<quintptr>(&tree));
            }
            dsSkinWindow(&tree, SKIN_KIND_TREE, QStringLiteral("TreeCtrlCategory"), 1);
            EXPECT_FALSE(tree.property(kSkinElementProperty).isValid());
        }
        EXPECT_EQ(tree.property(kNoSkinProperty).isValid(), c.propertyBefore);
        dsSkinWindow(&tree, SKIN_KIND_TREE, QStringLiteral("TreeCtrlCategory"), 1);
        EXPECT_EQ(tree.property(kSkinElementProperty).isValid(), c.skinnedAfter);
    }
}

TEST(CNoSkinGuardTest, OutlivingItsWindowOrHavingNoneIsHarmless) {
    { CNoSkinGuard guard(nullptr); }
    auto window = std::make_unique<QWidget>();
    // The guard is destroyed after the reset below, so its destructor runs when the widget is
    // already deleted.
    CNoSkinGuard guard(window.get());
    window.reset();
}

}  // namespace
