#pragma once

// Work that splits into independent pieces (a large file's bytes to decode, the rooms of a
// project body) run on several cores at once. Small work stays on the calling thread: starting
// a thread costs more than reading a few hundred rows. The threads live only for the call, so
// nothing is left running when it returns.

#include <QtGlobal>
#include <functional>

// How many pieces `size` units of work split into when a piece should hold `minPerPiece` units
// at least: 1 for small work, never more than the cores (nor kMostPieces).
int PieceCount(qsizetype size, qsizetype minPerPiece);

// Runs task(0) .. task(count - 1) at once, task(0) on the calling thread, and returns when all
// have ended. An exception of a task is thrown here, once every task has ended.
void RunPieces(int count, const std::function<void(int piece)>& task);

constexpr int kMostPieces = 8;

// How many calls of RunPieces in this process have run on more than one thread, so that a fuzz
// run can tell whether its inputs reached the several-core paths.
quint64 SeveralCoreRuns();
