#pragma once

// The program's look. Every window is drawn from one style sheet whose rules are keyed by
// element names: a page names the element of each window it skins, and the style sheet says
// how that element looks. Windows that were never skinned keep the platform look.
//
// dsSkinWindow gives a window two dynamic properties, "skinKind" (button, edit, tree, ...) and
// "skin" (the element name), and re-polishes it; the style sheet selects on them, for example
// QPushButton[skinKind="button"] or QWidget[skin="TipsDlgOK"].

#include <QString>
#include <Qt>
#include <functional>

class CMessageTarget;
class QAction;
class QMenu;
class QPoint;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// Window kinds of dsSkinWindow.
constexpr int SKIN_KIND_DIALOG = 100;    // top-level dialog
constexpr int SKIN_KIND_PAGE = 102;      // child page
constexpr int SKIN_KIND_BUTTON = 103;    // push button
constexpr int SKIN_KIND_CHECK = 104;     // check box
constexpr int SKIN_KIND_RADIO = 105;     // radio button
constexpr int SKIN_KIND_STATIC = 106;    // static text
constexpr int SKIN_KIND_EDIT = 107;      // edit box
constexpr int SKIN_KIND_PROGRESS = 119;  // progress bar
constexpr int SKIN_KIND_TREE = 121;      // tree control

// A window carrying this dynamic property (any valid value) is not skinned.
inline constexpr char kNoSkinProperty[] = "#2008_dskin_set_this_hwnd_no_skin";
// The properties that the style sheet selects on.
inline constexpr char kSkinKindProperty[] = "skinKind";
inline constexpr char kSkinElementProperty[] = "skin";

// Message that carries a chosen pop-up menu command to its owner: wParam the command id, lParam 0.
constexpr unsigned WM_COMMAND_MSG = 0x0111;

// Installs the named skin (the style sheet compiled into the program, the program's palette
// and font) for the whole application. Loading it again does nothing. False for an unknown name.
bool dsLoadSkin(const QString& name, int reserved = 0);

// Skins one window as `kind` with `element` (may be empty: the kind's look alone). Skinning it
// again with another element changes its look. `flag` is accepted for the callers and has no
// effect. A window carrying kNoSkinProperty, and a null window, are left as they are.
void dsSkinWindow(QWidget* window, int kind, const QString& element, int flag);

// Sets one drawing item of a skinned window to a value naming a picture, such as a label
// button's caption picture ("Length_Image" = "BTN_AreaS.button"). Buttons show the picture;
// every window keeps the value as the property "skinItem_<item>". `redraw` 1 repaints at once.
void dsSetDrawItemValue(QWidget* window, const QString& item, const QString& value, int redraw);

// Data role of a tree node under which dsSetDrawItemValueEx keeps its items (a QVariantMap).
constexpr int SkinDrawItemRole = Qt::UserRole + 700;

// The same for one node of a tree: "treeitemicon..." items set the node's icon. Icons are the
// node's content and are set whether or not the tree is skinned.
void dsSetDrawItemValueEx(QTreeWidget* tree, QTreeWidgetItem* node, int reserved, const QString& item,
                          const QString& value, int redraw);

// Shows a pop-up menu that the caller built at a screen point. The command id of each item is
// its QAction::data() (a positive integer). The chosen command is posted to `owner` as
// WM_COMMAND_MSG, so the owner handles it after the handler that opened the menu has returned.
// Returns true when a command was chosen. The caller destroys the menu afterwards.
bool dsTrackPopupMenu(QMenu* menu, int flags, int x, int y, CMessageTarget* owner,
                      const QString& element = {});

// Chooses the action of a pop-up menu; the default runs the menu at the point (QMenu::exec).
// Tests install their own. An empty chooser restores the default. Returns the previous one.
using PopupMenuChooser = std::function<QAction*(QMenu* menu, const QPoint& screenPos)>;
PopupMenuChooser SetPopupMenuChooser(PopupMenuChooser chooser);
