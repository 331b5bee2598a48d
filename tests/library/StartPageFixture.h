#pragma once

#include <QDir>
#include <QFile>
#include <QWidget>

#include "core/CAppData.h"
#include "core/IMainWindow.h"
#include "platform/Notice.h"
#include "platform/Paths.h"
#include "tests/library/LibraryFixture.h"
#include "tests/support/TempHome.h"

// The main window as the pages see it: records what they ask of it.
class FakeMainWindow : public IMainWindow {
public:
    QWidget* MainWidget() override { return &widget; }
    int CurrentViewState() const override { return viewState; }
    void OnShowBudgetTable() override { calls.append("table"); }
    void OpenProjectWithDialog(bool ask) override { calls.append(ask ? "open-ask" : "open"); }
    void OpenCurrentProject() override { calls.append("open-current"); }
    bool LoadProjectFileTemplate(const QString& path) override {
        calls.append("load:" + path);
        return true;
    }
    void EnablePrintButton(bool) override {}

    QWidget widget;
    int viewState = 3;
    QStringList calls;
};

// A temporary home with the shipped system templates as the first twelve entries of the template
// list and own templates copied into the data folder.
class TemplateHome {
public:
    explicit TemplateHome(CAppData& data) : m_data(data) {
        data.BuildTemplateCatalog();
        data.m_dataDir = DataFolder();
        QDir().mkpath(data.m_dataDir);
        for (int i = 0; i < kSystemTemplateCount; ++i) data.m_templateFiles.append(data.SystemTemplatePath(i));
        SetNoticeHandler([this](const QString& text, const QString&) { notices.append(text); });
    }
    ~TemplateHome() { SetNoticeHandler({}); }

    // An own template: a copy of a shipped one under `name` in the data folder, appended to the list.
    QString AddOwn(const QString& name, int shippedIndex = 1) {
        const QString path = JoinPath(m_data.m_dataDir, name);
        QFile::copy(m_data.SystemTemplatePath(shippedIndex), path);
        m_data.m_templateFiles.append(path);
        return path;
    }
    // A project file (any content: the chooser only asks whether it exists).
    QString AddProject(const QString& name, bool create = true) {
        const QString path = JoinPath(m_home.documents(), name);
        if (create) {
            QFile f(path);
            (void)f.open(QIODevice::WriteOnly);
        }
        return path;
    }

    TempHome m_home;
    CAppData& m_data;
    QStringList notices;
};
