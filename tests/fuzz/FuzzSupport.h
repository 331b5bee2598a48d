#pragma once

// Small helpers shared by the fuzz targets (header only: each target is one program).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/ParallelPieces.h"

// Fails the run (libFuzzer keeps the input as a crash file) when a property does not hold.
#define FUZZ_CHECK(condition)                                                                   \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)

inline QString FuzzText(const uint8_t* data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

inline QByteArray FuzzBytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Counts, per stage of a target, the inputs whose work ran on several cores, and prints the
// counts when the process ends ("several-core runs: decoding 12, body 10 (of 340 inputs)"), so
// a run shows whether its inputs were large enough to reach those paths.
class SeveralCoreTally {
public:
    explicit SeveralCoreTally(std::vector<const char*> stages)
        : m_stages(std::move(stages)), m_counts(m_stages.size(), 0) {}
    ~SeveralCoreTally() {
        QString line = QStringLiteral("several-core runs:");
        for (size_t i = 0; i < m_stages.size(); ++i)
            line += QStringLiteral(" %1 %2%3")
                        .arg(m_stages[i])
                        .arg(m_counts[i])
                        .arg(i + 1 < m_stages.size() ? "," : "");
        std::fprintf(stderr, "%s (of %llu inputs)\n", qUtf8Printable(line), m_inputs);
    }

    void Input() { ++m_inputs; }

    // Runs `work` as stage `stage`, counting it when it ran on several cores; returns its result.
    template <typename Work>
    decltype(auto) Run(size_t stage, Work&& work) {
        const quint64 before = SeveralCoreRuns();
        if constexpr (std::is_void_v<std::invoke_result_t<Work>>) {
            work();
            Count(stage, before);
        } else {
            decltype(auto) result = work();
            Count(stage, before);
            return result;
        }
    }

private:
    void Count(size_t stage, quint64 before) {
        if (SeveralCoreRuns() != before) ++m_counts[stage];
    }

    std::vector<const char*> m_stages;
    std::vector<unsigned long long> m_counts;
    unsigned long long m_inputs = 0;
};
