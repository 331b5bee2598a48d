// The file dialog a user meets when saving a new project reads as the rest of the program, under
// a system locale that is not Chinese (the test main sets C).

#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTreeView>

#include "app/ProjectFileCommands.h"
#include "platform/Paths.h"
#include "tests/e2e/E2eFixture.h"

namespace {

using namespace e2e;

class E2eDialogLanguage : public E2eFixture {};

TEST_F(E2eDialogLanguage, TheSaveDialogListsSizesAndDatesInChinese) {
    const QDateTime modified(QDate(2024, 3, 5), QTime(14, 7));
    const QString older = JoinPath(home.documents(), QStringLiteral("旧工程.zov"));
    {
        QFile file(older);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(5));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    CTarvelloDlg& w = Open();
    ChooseDefaultTemplateAndStart();
    w.ProjectFiles().m_saveFileDialog = nullptr;

    QStringList shown;  // size, type heading and date of the older project, as the list shows them
    bool answered = false;
    AnswerNext<QFileDialog>(&w, [&](QFileDialog& dialog) {
        answered = true;
        dialog.setViewMode(QFileDialog::Detail);
        auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        if (view) {
            const QAbstractItemModel* list = view->model();
            QModelIndex row;
            (void)QTest::qWaitFor(
                [&] {
                    row = list->match(list->index(0, 0, view->rootIndex()), Qt::DisplayRole,
                                      QStringLiteral("旧工程.zov"), 1, Qt::MatchExactly)
                              .value(0);
                    return row.isValid() && !row.siblingAtColumn(3).data().toString().isEmpty();
                },
                5000);
            shown << row.siblingAtColumn(1).data().toString()
                  << list->headerData(3, Qt::Horizontal).toString()
                  << row.siblingAtColumn(3).data().toString();
        }
        dialog.reject();
    });
    Click(w.Button(IDC_SAVE));
    ASSERT_TRUE(answered);
    EXPECT_EQ(shown.join(u'|').toStdString(), "5 字节|修改日期|2024/3/5 14:07");
    EXPECT_FALSE(QFile::exists(JoinPath(home.documents(), QStringLiteral("新工程.zov"))));
}

}  // namespace
