#pragma once

#include "widgets/appdata/UtilityAppReading.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace quayline {

// One note of the Notes application, as read.
struct AppleNote {
    QString id;      // passed back unchanged to show the note
    QString title;   // trimmed; may be empty
    QString snippet; // the body made one line
    QDateTime date;  // its last change: the reading time less the age the script told

    bool operator==(const AppleNote&) const = default;
};

// What one reading gave: notes (newest first, at most five) only when the status is ok.
struct AppleNotesSnapshot {
    UtilityAppReadStatus status = UtilityAppReadStatus::ok;
    QList<AppleNote> notes;

    bool operator==(const AppleNotesSnapshot&) const = default;
};

// Reads the notes changed last from the Notes application by script, and shows one there.
class AppleNotesReader {
public:
    static constexpr const char* notesBundleIdentifier = "com.apple.Notes";

    // The script run inside Notes: "OK", then one record per note (id, name, age in seconds, plain text of at most
    // 400 characters), the five changed last, newest first; "NOTRUNNING" when Notes does not run.
    static const QString& recentNotesScript();
    // Reads Notes; `done` runs once, on the main thread.
    static void readRecentNotes(std::function<void(UtilityAppReadStatus, QList<AppleNote>)> done);
    // The notes of a reading's records, read at `now`.
    static std::pair<UtilityAppReadStatus, QList<AppleNote>>
    parse(UtilityAppReadStatus status, const QList<QStringList>& records, const QDateTime& now);

    // The body made one line: lines trimmed of blanks and tabs, empty ones and a first one equal to the title
    // dropped, joined by a blank; markup between angle brackets removed when the text holds both brackets.
    static QString cleanNoteSnippet(const QString& body, const QString& title);
    // The title, or "New Note" for an empty one.
    static QString displayTitle(const AppleNote& note);
    // The script that shows the note and brings Notes forward; the id is escaped into its string literal.
    static QString showNoteScriptSource(const QString& noteId);
    static void showNoteScript(const QString& noteId);
};

} // namespace quayline
