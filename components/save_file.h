#pragma once

#include <QString>

#include <optional>

class QSaveFile;

// Ends a save written through `file`: renames it over the target only when
// every byte reached the disk, else removes it and leaves the target as it
// was. QSaveFile::commit alone overlooks a failure of the last buffered write
// (a full disk in a file under its buffer's size) or of the sync, and renames
// the cut file over the earlier one.
// Returns the failure's reason, or nothing when the file is saved.
std::optional<QString> commit_whole_file(QSaveFile &file);
