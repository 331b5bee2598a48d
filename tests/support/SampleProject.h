#pragma once

// Realistic project files of any size, the same for the same options: rooms in all three
// measuring modes with doors and windows, items with their materials from the shipped default
// template, rows of a room grouped by trade as the table keeps them, and the template block.
// For tests, benchmarks and trying the program by hand (the sample_project tool).

#include <QList>
#include <QString>
#include <QStringList>

#include "core/Records.h"

struct SampleProjectOptions {
    int rows = 100;  // rooms plus constructions (at least one room)
    int rooms = 0;   // 0: one room per eight rows
    unsigned seed = 1;
    bool hardwareBox = true;
    QString profitRate;  // non-empty: a rate override
    QString projectName = QStringLiteral("示例工程");
    QString designer;   // the head's writer
    QString costClerk;  // the head's contact phone
    int templateIndex = 0;      // the system template the budget was priced with
    bool templateBlock = true;  // false: saved by an older program, which kept no template block
};

struct SampleLibrary {
    QList<LibraryItem> items;
    QStringList roomNames;
};

// The shipped default template (Tarvello9.xml), from beside the program or the source tree.
QString ShippedTemplatePath();
const SampleLibrary& ShippedSampleLibrary();

// The rooms with their items, in table order.
QList<TableRow> SampleProjectRows(const SampleProjectOptions& options);

// The whole file text, "\n" line ends (the text-file writer makes them CRLF).
QString SampleProjectText(const SampleProjectOptions& options);

// Writes the file as the program does; false on failure.
bool WriteSampleProject(const QString& path, const SampleProjectOptions& options);

// A room-list file of `rooms` rooms (some closed, some with doors and windows).
QString SampleRoomListText(int rooms, unsigned seed = 1);
