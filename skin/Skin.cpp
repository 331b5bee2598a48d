/*
 * Gives widgets their look through dynamic properties and one application-wide style sheet.
 * dsLoadSkin installs the style, palette, font and sheet; dsSkinWindow tags a widget with a kind
 * and an element, then polishes it again so that the sheet sees the new values. Buttons can also
 * carry a picture, and two further properties remember what it put there, so that a later call can
 * remove just that. Popup menus are tagged likewise, run through a replaceable chooser, and the
 * chosen command is posted to the owner.
 */
#include "skin/Skin.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPalette>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTreeWidget>
#include <QVariantMap>
#include <array>
#include <utility>

#include "platform/Messages.h"
#include "skin/SkinPictures.h"

namespace {

// Which picture a button shows now, and whether the picture gave the button its caption.
constexpr char kShownPictureProperty[] = "skinShownPicture";
constexpr char kPictureCaptionProperty[] = "skinPictureCaption";

struct KindName {
    int kind;
    const char* name;
};

constexpr std::array kKindNames{
    KindName{SKIN_KIND_DIALOG, "dialog"}, KindName{SKIN_KIND_PAGE, "page"},
    KindName{SKIN_KIND_BUTTON, "button"}, KindName{SKIN_KIND_CHECK, "check"},
    KindName{SKIN_KIND_RADIO, "radio"},   KindName{SKIN_KIND_STATIC, "static"},
    KindName{SKIN_KIND_EDIT, "edit"},     KindName{SKIN_KIND_PROGRESS, "progress"},
    KindName{SKIN_KIND_TREE, "tree"},
};

QString KindNameOf(int kind) {
    for (const KindName& entry : kKindNames) {
        if (entry.kind == kind) return QLatin1String(entry.name);
    }
    return QStringLiteral("other");
}

// The property's presence is what counts: a widget that has it set to false is exempt too.
bool IsExemptFromSkin(const QWidget* window) { return window->property(kNoSkinProperty).isValid(); }

// The style sheet is evaluated when a widget is polished; a changed property needs a new polish.
void Repolish(QWidget* window) {
    QStyle* style = window->style();
    style->unpolish(window);
    style->polish(window);
    window->update();
}

// Clears the text just when it still equals the caption the picture supplied, so text set since
// then survives.
void TakeOffPicture(QAbstractButton* button) {
    if (!button->property(kShownPictureProperty).isValid()) return;
    button->setIcon(QIcon());
    const QString caption = button->property(kPictureCaptionProperty).toString();
    if (!caption.isEmpty() && button->text() == caption) button->setText(QString());
    button->setProperty(kShownPictureProperty, QVariant());
    button->setProperty(kPictureCaptionProperty, QVariant());
}

void ShowPicture(QAbstractButton* button, const SkinPicture& picture) {
    // The old picture must go first: its caption would otherwise count as the button's own text
    // and block the new one.
    TakeOffPicture(button);
    const QIcon icon = SkinPictureIcon(picture);
    if (!icon.isNull()) {
        button->setIcon(icon);
        button->setIconSize(QSize(picture.size, picture.size));
    }
    const QString caption = QString::fromUtf8(picture.caption);
    // A picture's caption stands in for a button without text of its own; it never hides one.
    if (!caption.isEmpty() && button->text().isEmpty()) {
        button->setText(caption);
        button->setProperty(kPictureCaptionProperty, caption);
    }
    // Recorded even when the icon was null, so that a caption given without an icon can still be
    // taken off.
    button->setProperty(kShownPictureProperty, QString::fromUtf8(picture.name));
}

void ShowElementPicture(QWidget* window, const QString& previousElement, const QString& element) {
    auto* button = qobject_cast<QAbstractButton*>(window);
    if (!button) return;
    if (const SkinPicture* picture = FindSkinPicture(element)) {
        ShowPicture(button, *picture);
        return;
    }
    // The previous element's picture goes with it; a picture set as a drawing item stays.
    if (button->property(kShownPictureProperty).toString() == previousElement) TakeOffPicture(button);
}

// Sub-menus take the element of the menu that was opened, at every depth.
void SkinMenu(QMenu* menu, const QString& element) {
    menu->setProperty(kSkinKindProperty, QStringLiteral("menu"));
    menu->setProperty(kSkinElementProperty, element);
    Repolish(menu);
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu()) SkinMenu(sub, element);
    }
}

// The command id an action carries, 0 for none (no action, a separator, a sub-menu, disabled).
unsigned CommandIdOf(const QAction* action) {
    if (!action || action->isSeparator() || action->menu() || !action->isEnabled()) return 0;
    bool ok = false;
    // Data that does not convert to a number counts as no command, and so does an id of 0.
    const uint id = action->data().toUInt(&ok);
    return ok ? id : 0;
}

PopupMenuChooser DefaultChooser() {
    return [](QMenu* menu, const QPoint& screenPos) { return menu->exec(screenPos); };
}

// The chooser is built at first use and returned by reference, so SetPopupMenuChooser can replace
// it in place.
PopupMenuChooser& CurrentChooser() {
    static PopupMenuChooser chooser = DefaultChooser();
    return chooser;
}

QPalette SkinPalette() {
    QPalette palette;
    const QColor text(0x1f, 0x2a, 0x37);
    const QColor muted(0xa3, 0xad, 0xb9);
    palette.setColor(QPalette::Window, QColor(0xf3, 0xf5, 0xf8));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xf6, 0xf8, 0xfa));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0xf7, 0xf9, 0xfb));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, QColor(0x2d, 0x6c, 0xb5));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x2d, 0x6c, 0xb5));
    palette.setColor(QPalette::ToolTipBase, QColor(0xff, 0xfe, 0xf5));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(0x8c, 0x97, 0xa5));
    // Must follow the calls above: setColor without a group writes all groups and would overwrite
    // these disabled colours.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, muted);
    }
    return palette;
}

QFont SkinFont() {
    QFont font = QApplication::font();
    // The application's former family stays as the last fallback.
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans"), font.family()});
    font.setPointSize(9);
    return font;
}

}  // namespace

bool dsLoadSkin(const QString& name, int) {
    static bool loaded = false;
    static const bool registered = [] {
        // The style sheet lives in this static library; this keeps its resources linked in.
        Q_INIT_RESOURCE(skin);
        return true;
    }();
    Q_UNUSED(registered);
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    QFile file(QStringLiteral(":/skin/%1.qss").arg(name));
    // The file is opened before the loaded check, so an unknown name gives false even after a skin
    // is in place. A second name that does exist gives true, but the first skin stays.
    if (!app || name.isEmpty() || !file.open(QIODevice::ReadOnly)) return false;
    if (loaded) return true;
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
    QApplication::setPalette(SkinPalette());
    QApplication::setFont(SkinFont());
    app->setStyleSheet(QString::fromUtf8(file.readAll()));
    loaded = true;
    return true;
}

void dsSkinWindow(QWidget* window, int kind, const QString& element, int) {
    if (!window || IsExemptFromSkin(window)) return;
    // Read before the property is overwritten; ShowElementPicture needs it to tell the old
    // element's picture from one set as a drawing item.
    const QString previousElement = window->property(kSkinElementProperty).toString();
    window->setProperty(kSkinKindProperty, KindNameOf(kind));
    window->setProperty(kSkinElementProperty, element);
    // Plain widgets draw a style-sheet background only when asked to.
    if (kind == SKIN_KIND_DIALOG || kind == SKIN_KIND_PAGE) window->setAttribute(Qt::WA_StyledBackground);
    ShowElementPicture(window, previousElement, element);
    Repolish(window);
    // A tree's scroll bars take their look from the tree's element.
    if (kind == SKIN_KIND_TREE) {
        for (QScrollBar* bar : window->findChildren<QScrollBar*>()) Repolish(bar);
    }
}

void dsSetDrawItemValue(QWidget* window, const QString& item, const QString& value, int redraw) {
    if (!window || IsExemptFromSkin(window)) return;
    window->setProperty(QStringLiteral("skinItem_%1").arg(item).toUtf8().constData(), value);
    if (auto* button = qobject_cast<QAbstractButton*>(window)) {
        // A value that names no picture leaves the button's present picture alone, unlike the tree
        // version below, which clears the node's icon.
        if (const SkinPicture* picture = FindSkinPicture(value)) ShowPicture(button, *picture);
    }
    if (redraw) window->repaint();
}

void dsSetDrawItemValueEx(QTreeWidget* tree, QTreeWidgetItem* node, int, const QString& item,
                          const QString& value, int redraw) {
    if (!tree || !node) return;
    // The node keeps its items in one map under a single role, so the map is read, changed and
    // written back to preserve the others.
    QVariantMap items = node->data(0, SkinDrawItemRole).toMap();
    items.insert(item, value);
    node->setData(0, SkinDrawItemRole, items);
    if (item.startsWith(QLatin1String("treeitemicon"))) {
        const SkinPicture* picture = FindSkinPicture(value);
        node->setIcon(0, picture ? SkinPictureIcon(*picture) : QIcon());
    }
    // A tree paints its nodes on the viewport. This repaint is queued, whereas dsSetDrawItemValue
    // repaints at once.
    if (redraw) tree->viewport()->update();
}

bool dsTrackPopupMenu(QMenu* menu, int, int x, int y, CMessageTarget* owner, const QString& element) {
    if (!menu) return false;
    SkinMenu(menu, element);
    // Blocks until the chooser returns; a menu dismissed without a choice yields no action, hence
    // id 0 and no message.
    const unsigned id = CommandIdOf(CurrentChooser()(menu, QPoint(x, y)));
    if (id == 0) return false;
    // Posted, not sent: the owner sees the command after the handler that opened the menu.
    return PostMessage(owner, WM_COMMAND_MSG, id, 0);
}

// Hands back the previous chooser so that the caller can restore it; an empty one brings back the
// default, so the current chooser is never left empty.
PopupMenuChooser SetPopupMenuChooser(PopupMenuChooser chooser) {
    PopupMenuChooser previous = std::move(CurrentChooser());
    CurrentChooser() = chooser ? std::move(chooser) : DefaultChooser();
    return previous;
}
