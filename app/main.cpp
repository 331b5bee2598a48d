#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

#include "app/CTarvelloDlg.h"
#include "app/StartupWorker.h"
#include "app/account/ServicePagesLoader.h"
#include "app/account/UsageReports.h"
#include "core/CAppData.h"
#include "grid/CGrid1.h"
#include "platform/FrameworkTranslations.h"
#include "platform/ScreenFit.h"
#include "skin/Skin.h"
#include "table/CTableDlg.h"

// PELLINVALE_STARTUP_PROBE=1 prints "first-frame-ms N epoch-ms M" on standard error once the main
// window's first frame is painted: the time from the start of main, and the wall clock then (so a
// caller can measure from the exec). PELLINVALE_STARTUP_PROBE_EXIT=1 ends the program right there.
// PELLINVALE_STARTUP_PROBE_CLOSE_MS=N instead closes the main window N ms after its first frame as
// the user's close does, printing "closing-epoch-ms M" first, so a caller can time the way out.
// PELLINVALE_STARTUP_PROBE=table waits instead for the budget table painted with rows (a project
// given on the command line) and prints "table-frame-ms N epoch-ms M rows R rss-kb K".

namespace {

// Resident memory of this process in kilobytes (0 where /proc cannot tell).
long long ResidentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

// Reports the first paint of the budget table's grid that shows rows, once that paint is done.
class TableFrameProbe : public QObject {
public:
    TableFrameProbe(CTarvelloDlg& window, const QElapsedTimer& sinceStart)
        : m_window(window), m_sinceStart(sinceStart) {
        window.TablePage()->m_grid->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (m_reported || event->type() != QEvent::Paint) return false;
        const int rows = m_window.TablePage()->RowCount();
        if (rows == 0 || m_window.CurrentViewState() != VIEW_BUDGET_TABLE) return false;
        m_reported = true;
        QTimer::singleShot(0, this, [this, rows] {
            std::fprintf(stderr, "table-frame-ms %lld epoch-ms %lld rows %d rss-kb %lld\n",
                         static_cast<long long>(m_sinceStart.elapsed()),
                         static_cast<long long>(QDateTime::currentMSecsSinceEpoch()), rows, ResidentKilobytes());
            std::fflush(stderr);
            if (qEnvironmentVariableIntValue("PELLINVALE_STARTUP_PROBE_EXIT") == 1) std::_Exit(0);
        });
        return false;
    }

private:
    CTarvelloDlg& m_window;
    const QElapsedTimer& m_sinceStart;
    bool m_reported = false;
};

}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    // The account's web pages (a plugin loaded later) need the shared GL contexts set up before the
    // application object; they are dear, so only a run that can show such a page asks for them.
    if (ServicePagesMayOpen()) QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellinvale"));
    LoadFrameworkTranslations();
    InstallScreenFit();
    dsLoadSkin(QStringLiteral("ControlSKin"), 0);

    // The first argument exactly as given: no quotes are removed.
    const QString commandLine = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    int result = 0;
    QDeadlineTimer exitDeadline(StartupWorker::kExitWaitMs);
    {
        CTarvelloDlg mainWindow(commandLine);
        std::unique_ptr<TableFrameProbe> tableProbe;
        if (qgetenv("PELLINVALE_STARTUP_PROBE") == "table") tableProbe = std::make_unique<TableFrameProbe>(mainWindow, sinceStart);
        if (qEnvironmentVariableIntValue("PELLINVALE_STARTUP_PROBE") == 1) {
            mainWindow.m_onFirstPaint = [&sinceStart, &mainWindow] {
                std::fprintf(stderr, "first-frame-ms %lld epoch-ms %lld\n", static_cast<long long>(sinceStart.elapsed()),
                             static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
                std::fflush(stderr);
                if (qEnvironmentVariableIntValue("PELLINVALE_STARTUP_PROBE_EXIT") == 1) std::_Exit(0);
                bool closes = false;
                const int closeAfterMs = qEnvironmentVariableIntValue("PELLINVALE_STARTUP_PROBE_CLOSE_MS", &closes);
                if (closes) {
                    QTimer::singleShot(std::max(0, closeAfterMs), &mainWindow, [&mainWindow] {
                        std::fprintf(stderr, "closing-epoch-ms %lld\n",
                                     static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
                        std::fflush(stderr);
                        mainWindow.close();
                    });
                }
            };
        }
        result = mainWindow.exec();
        if (mainWindow.ClosedForGood()) exitDeadline = mainWindow.ExitDeadline();
    }
    // Within what is left of the close's bound.
    SendUsageReportAtExit(g_appData, exitDeadline);
    // A worker abandoned inside a request must not meet the program's teardown.
    if (StartupWorker::AnyAbandoned()) {
        std::fflush(nullptr);
        _exit(result);
    }
    return result;
}
