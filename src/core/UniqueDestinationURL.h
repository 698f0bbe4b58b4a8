#pragma once

#include <QString>
#include <QUrl>

namespace quayline {

// The first free place for `name` in the folder: the name itself, else "base n.ext" (or "base n" without an
// extension) for n = 2, 3, … up to `largestNumber`. Links count as taken, dangling or not. An empty URL when every
// one of them is taken. Reads the file system: a worker's call where the folder may be slow.
QUrl uniqueDestinationURL(const QString& name, const QUrl& folder, int largestNumber = 9999);

} // namespace quayline
