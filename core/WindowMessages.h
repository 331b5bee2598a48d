#pragma once

// The messages that the program's pages send and post to each other (platform/Messages.h),
// with the codes they carry. As a rule the action is in lParam and an item or window in wParam.
// The command of a chosen pop-up menu item is WM_COMMAND_MSG of skin/Skin.h.

#include "platform/Messages.h"

// To the budget table page: lParam a TableCommand, wParam as the command says.
constexpr unsigned WM_TABLE_COMMAND = kUserMessageBase + 100;
// To the main window: show the budget table page (wParam 0, lParam 0).
constexpr unsigned WM_SHOW_BUDGET_TABLE = kUserMessageBase + 101;
// To the main window: lParam a ListPage.
constexpr unsigned WM_SHOW_LIST_PAGE = kUserMessageBase + 102;
// To the main window: back to the budget table page (parameters ignored).
constexpr unsigned WM_RETURN_TO_TABLE = kUserMessageBase + 103;
// Progress-strip protocol with the main window: wParam a window, lParam a ProgressNotify.
constexpr unsigned WM_PROGRESS_NOTIFY = kUserMessageBase + 104;
// To the bill-list page: lParam a DetailListCommand.
constexpr unsigned WM_DETAIL_LIST_COMMAND = kUserMessageBase + 106;
// To the item pane: wParam 0, lParam an ItemPaneCommand.
constexpr unsigned WM_ITEM_PANE_COMMAND = kUserMessageBase + 110;
// The template item editor to itself: lParam 0 refills the material grid, 1 adds a category.
constexpr unsigned WM_TEMPLATE_EDITOR_REFRESH = kUserMessageBase + 400;
// To the budget table page after the library was edited: lParam 1.
constexpr unsigned WM_TABLE_SYNC_LIBRARY = kUserMessageBase + 401;
// The start page to itself: lParam 0 refills the preview's material grid.
constexpr unsigned WM_START_PAGE_REFRESH = kUserMessageBase + 402;

enum TableCommand : int {
    TABLE_CMD_SUBSTITUTE_FLOORING = 1,  // wParam a library item's tree node: add it to the current room
    TABLE_CMD_ADD_LIBRARY_ITEM = 2,     // wParam a library item's tree node: add it to every room
    TABLE_CMD_SET_TITLE = 10,           // set the main window's title
    TABLE_CMD_APPLY_PROFIT = 13,        // apply the project-wide profit rate when one was set
};

// lParam of WM_TABLE_SYNC_LIBRARY from the template item editor.
constexpr int TABLE_SYNC_FROM_EDITOR = 1;

enum ListPage : int {
    LIST_PAGE_CHOOSE_TEMPLATE = 0,  // the template chooser, modal
    LIST_PAGE_DETAIL_BILL = 1,
    LIST_PAGE_AUX_MATERIALS = 2,
    LIST_PAGE_MAIN_MATERIALS = 3,
};

enum ItemPaneCommand : int {
    ITEM_PANE_EDIT_ITEM = 0,       // open the template item editor
    ITEM_PANE_ROOM_CAPTIONS = 11,  // relabel the room buttons
};

enum ProgressNotify : int {
    PROGRESS_NOTIFY_STRIP_READY = 30,  // wParam: the strip's window
    PROGRESS_NOTIFY_DONE = 31,
};

enum DetailListCommand : int {
    DETAIL_LIST_AUX_BUILT = 1,
    DETAIL_LIST_MAIN_BUILT = 2,
};

// CAppData::m_pendingOperation: the work the main window starts once the progress strip is up.
enum PendingOperation : int {
    PENDING_NONE = 0,
    PENDING_CAD_IMPORT = 1,
    PENDING_OPEN_PROJECT = 2,
};
