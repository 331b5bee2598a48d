/*
 * Combines a removal and an optional append into one new text, leaving the reading and writing of
 * the list to the caller.
 */
#include "assoc/MimeAppsListEditor.h"

#include "assoc/KeyFileEditor.h"

QByteArray MimeAppsListEditor::Edit(QByteArrayView text, QByteArrayView mimeType, QByteArrayView desktopId) {
    KeyFileEditor editor(text);
    const int removed =
        editor.RemoveKey(mimeType, {"Default Applications", "Added Associations", "Removed Associations"});
    if (desktopId.isEmpty()) return removed == 0 ? text.toByteArray() : editor.Text();
    // Removal came first, so this becomes the type's only default entry.
    editor.AppendEntry("Default Applications", mimeType, desktopId.toByteArray() + ';');
    return editor.Text();
}
