/*
 * Joins a fixed Python prelude, the caller's body and a fixed ending into one script, and runs it
 * in a separate python3 process. The body must be unindented top-level code, and an exception in
 * it ends the script before the file is replaced.
 */
#include "support/OutsidePreferencesEdit.h"

#include <QProcess>

namespace quayline::test {

bool editPreferencesOutside(const QString& path, const QString& body, const QStringList& args, QString* error) {
    static const char* const prelude = R"(
import json, os, plistlib, sys
path, args = sys.argv[1], sys.argv[2:]
with open(path, 'rb') as f:
    prefs = plistlib.load(f)
def records(key):
    return [json.loads(text) for text in prefs.get(key, [])]
def store(key, values):
    prefs[key] = [json.dumps(value) for value in values]
def profile(profiles, id):
    return next(p for p in profiles if p['id'] == id)
)";
    static const char* const ending = R"(
with open(path + '.outside', 'wb') as f:
    plistlib.dump(prefs, f, fmt=plistlib.FMT_BINARY)
os.replace(path + '.outside', path)
)";
    QProcess python;
    // With -c, sys.argv[0] is "-c" itself, so the path is argv[1] and the extra arguments start at
    // argv[2].
    python.start(
        QStringLiteral("python3"),
        QStringList{QStringLiteral("-c"), QString::fromUtf8(prelude) + body + QString::fromUtf8(ending), path} + args);
    const bool ran = python.waitForFinished(30000) && python.exitStatus() == QProcess::NormalExit;
    if (ran && python.exitCode() == 0) return true;
    if (error) *error = QString::fromUtf8(python.readAllStandardError());
    return false;
}

} // namespace quayline::test
