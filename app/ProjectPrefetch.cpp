/*
 * Reads a project on a worker thread and hands the result over at most once. File stamps taken
 * before the read, after it and in Take decide whether the result still stands for the file.
 */
#include "app/ProjectPrefetch.h"

#include <sys/stat.h>

#include <QFile>

ProjectPrefetch::ProjectPrefetch(const QString& path, const QStringList& defaultRoomNames)
    : m_path(path), m_roomNames(defaultRoomNames) {
    // Started in the body, when the members it uses are initialised. They are shared without a
    // lock, so Take joins the thread before reading them.
    m_worker = std::thread([this] {
        m_stamp = StampOf(m_path);
        if (!m_stamp.found) return;
        try {
            m_read = ReadProjectForOpen(m_path, m_roomNames, true);
        } catch (...) {
            return;  // the open reads the file itself and meets the failure there
        }
        m_unchanged = StampOf(m_path) == m_stamp;
    });
}

ProjectPrefetch::~ProjectPrefetch() { Wait(); }

void ProjectPrefetch::Wait() {
    if (m_worker.joinable()) m_worker.join();
}

std::optional<ProjectRead> ProjectPrefetch::Take(const QString& path, const QStringList& defaultRoomNames) {
    Wait();
    if (path != m_path || defaultRoomNames != m_roomNames || !m_unchanged || StampOf(path) != m_stamp)
        return std::nullopt;
    m_unchanged = false;  // taken once
    return std::move(m_read);
}

ProjectPrefetch::Stamp ProjectPrefetch::StampOf(const QString& path) {
    struct stat st {};
    Stamp stamp;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return stamp;
    stamp.found = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    // The change time also shows a rewrite that put the old modification time back. 2 s and 5 ns
    // give 2000000005.
    stamp.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return stamp;
}
