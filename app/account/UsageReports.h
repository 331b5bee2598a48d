#pragma once

// The two reports of a run to the web service, whose replies the program never uses:
//  - the statistics request of the main window's one-shot timer (1000 ms after start-up): a GET
//    on PortalHost with the time since the system started and the adapter address, sent on a
//    worker thread that the exit joins with a bounded wait;
//  - the usage report at exit: a form POST to DataHost over https (http to a loopback host)
//    with the account, the adapter address and the seconds since the run started.
// Paths and bodies are pure functions, so tests check them without a network. Every request is
// bounded by time-outs, and the exit shares one deadline between the report and the join.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

class CAppData;

class UsageReports {
public:
    // Milliseconds since the system started, cut to 32 bits and read as signed.
    static qint32 TickCount32();
    // The statistics path; empty when there is no adapter address (nothing is sent then).
    static QString StatisticsPath(qint32 actionId, const QString& adapterAddress);
    // Timer 1007: starts the statistics request for the data's adapter address. False (nothing
    // sent) without PortalHost, without an address, or while an earlier request still runs.
    static bool StartStatistics(const CAppData& data);
    // Waits for the statistics thread until `deadline`; a request still running then is
    // abandoned. True when no thread was left running.
    static bool JoinStatistics(QDeadlineTimer deadline);

    static QString UsageReportPath();
    // The report's form body: account and address percent-encoded, the duration = now - OpenTime
    // as 32-bit second counts written signed; an OpenTime that is missing or not a number counts 0.
    static QByteArray UsageReportBody(const QString& account, const QString& adapterAddress,
                                      quint32 nowSeconds, const QString& openTimeText);
};

// The program's exit, after the main window's loop: sends the usage report (at most 3 s) and
// joins the statistics thread, all within `deadline`.
void SendUsageReportAtExit(const CAppData& data, QDeadlineTimer deadline);
