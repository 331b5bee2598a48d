#pragma once

// The limits of every reader of files: sizes and counts that no real project reaches. A file
// beyond any of them is refused whole as damaged, before anything changes, so that a hostile or
// broken file cannot grow the program to gigabytes or stall it. Readers take their limits from
// here and nowhere else.

#include <QtGlobal>

struct ReadLimits {
    // Bytes of any file the program reads (projects, templates, room lists, settings, notes).
    static constexpr qint64 kFileBytes = 64ll * 1024 * 1024;
    // Rows of a project body (rooms plus constructions), rooms of a room list.
    static constexpr int kRows = 100000;
    // Doors, and windows, of one room; doors and windows of a whole file.
    static constexpr int kOpeningsPerRoom = 10000;
    static constexpr int kOpenings = 100000;
    // Materials (main and auxiliary together) of one construction, and of a whole file.
    static constexpr int kMaterialsPerItem = 1000;
    static constexpr int kMaterials = 200000;
    // Amount lines of one library item (a real one has one per room type), and of a library.
    static constexpr int kAmountLinesPerItem = 1000;
    static constexpr int kAmountLines = 200000;
    // Items of a quota library (a template file or a project's template block).
    static constexpr int kLibraryItems = 100000;
    // Project elements (trades) of a quota library.
    static constexpr int kLibraryProjects = 100000;
    // Groups of the bill notes, and lines of one group.
    static constexpr int kNoteGroups = 10000;
    static constexpr int kNoteLinesPerGroup = 1000;
    // Lines of a settings file.
    static constexpr int kSettingsLines = 100000;
};
