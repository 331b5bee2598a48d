#pragma once

// File paths are joined with "/" and split on the separator, in one place.

#include <QString>

// "a" + "/" + "b", without doubling a separator at the joint; either part alone when the
// other is empty.
QString JoinPath(const QString& folder, const QString& name);
// The part after the last separator (the whole text when there is none).
QString FileNameOf(const QString& path);
// The part before the last separator (empty when there is none; "/" for a file in the root).
QString FolderOf(const QString& path);
// True for an existing file (a folder does not count; an empty path is false).
bool FileExists(const QString& path);
