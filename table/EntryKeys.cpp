/*
 * Maps a key code to its entry action without keeping state; a key not listed gives None.
 */
#include "table/EntryKeys.h"

#include <Qt>

EntryKeyAction EntryKeyActionOf(int key) {
    switch (key) {
        case Qt::Key_Escape:
            return EntryKeyAction::Swallow;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return EntryKeyAction::MoveOn;
        default:
            return EntryKeyAction::None;
    }
}
