/*
 * Runs Qt's file dialog with a proxy model between its file system model and its view, which
 * rewrites the size and date cells as they are displayed. AskOpenFileName builds the dialog, has
 * UseProgramFileDialog set it up, then blocks in exec until the user decides.
 */
#include "platform/ProgramFileDialog.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace {

// The columns of Qt's file list.
constexpr int kSizeColumn = 1;
constexpr int kModifiedColumn = 3;

class FileListInProgramLocale : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Icons, alignment and the other roles pass through, as does everything when the source is
        // not a file system model.
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        // A folder's size cell falls through to the source model's own text.
        if (index.column() == kSizeColumn && !files->isDir(source))
            return QLocale().formattedDataSize(files->size(source), 2, QLocale::DataSizeTraditionalFormat);
        if (index.column() == kModifiedColumn)
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }
};

}  // namespace

void UseProgramFileDialog(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // The dialog is the proxy's parent, so the proxy is deleted with it.
    dialog.setProxyModel(new FileListInProgramLocale(&dialog));
}

QString AskOpenFileName(QWidget* parent, const QString& proposed, const QString& filter) {
    QFileDialog dialog(parent, QString(), proposed, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    UseProgramFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}
