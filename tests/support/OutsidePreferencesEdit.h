#pragma once

#include <QString>
#include <QStringList>

namespace quayline::test {

// Rewrites a preferences file the way another program would: Python's plistlib loads it, runs `body`, writes a
// temporary file and renames it over the original. `body` sees the file as the dictionary `prefs`, the extra
// arguments as `args`, and three helpers for keys that hold JSON records: `records(key)` (the parsed list, empty
// when absent), `store(key, values)` and `profile(profiles, id)`. False, with Python's message in `error`, when it
// failed.
bool editPreferencesOutside(const QString& path, const QString& body, const QStringList& args = {},
                            QString* error = nullptr);

} // namespace quayline::test
