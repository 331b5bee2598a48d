#pragma once

// The project named on the command line, read and parsed on a worker thread while the main window
// is built and first painted, so that the open that follows finds it ready. The open uses it only
// when it reads the same path, with the same room names, and the file is the one that was read
// (same file, size and modification time before the reading, after it and at the open);
// otherwise it reads the file itself as always. The worker reads at most a file's byte cap, so
// waiting for it (at the open, or when the object goes) is bounded.

#include <QString>
#include <QStringList>
#include <optional>
#include <thread>

#include "app/ProjectFile.h"

class ProjectPrefetch {
public:
    ProjectPrefetch(const QString& path, const QStringList& defaultRoomNames);
    ~ProjectPrefetch();
    ProjectPrefetch(const ProjectPrefetch&) = delete;
    ProjectPrefetch& operator=(const ProjectPrefetch&) = delete;

    // Waits for the reading to end.
    void Wait();
    // Waits for the reading; it when it read `path` with these names and the file is unchanged.
    std::optional<ProjectRead> Take(const QString& path, const QStringList& defaultRoomNames);

    // What identifies a file's content without reading it: device, inode, size, modification time.
    struct Stamp {
        bool found = false;
        quint64 device = 0, inode = 0;
        qint64 size = 0, modifiedNs = 0, changedNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const QString& path);

private:
    const QString m_path;
    const QStringList m_roomNames;
    ProjectRead m_read;
    bool m_unchanged = false;  // the stamps before and after the reading agree
    Stamp m_stamp;
    std::thread m_worker;
};
