#pragma once

#include <QString>

namespace quayline {

// Deletes a file, or a folder with everything in it, that belongs to the user. Refused, leaving it
// untouched: a path that is a symbolic link or not owned by the user. Inside a folder, links are
// removed as links and never followed, and a subfolder that is not the user's is left with its
// content (so its parent stays too). True when nothing is left at the path; false with the reason in
// `error` otherwise (also when nothing was there).
bool removeOwnedTree(const QString& path, QString* error = nullptr);
// The same for the entry `name` of the open folder `parent` (a relative name resolved from it, so a folder
// swapped above it meanwhile cannot redirect the deletion; AT_FDCWD for a path).
bool removeOwnedTreeAt(int parent, const QString& name, QString* error = nullptr);

} // namespace quayline
