/*
 * Reads the most recently modified notes through a script and turns its answer into note values,
 * and builds the script that shows one note. A read runs the script, then hands its records to the
 * parser, which takes the current time as an argument and cleans each title before the snippet
 * that is compared with it. The note id travels unchanged from the script's answer and is escaped
 * only when it goes back into a script.
 */
#include "widgets/appdata/AppleNotesReader.h"

#include "widgets/appdata/AppDataText.h"

#include "platform/Clock.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace quayline {

// Answers "OK" and then up to five notes, newest first, with character 30 before each note and
// character 31 between its id, name, age in seconds and text. Each round picks the smallest age
// not yet picked, and on a tie the earlier note. Name and text are read in separate try blocks, so
// one that fails leaves its field empty and the note still counts. The running test comes first
// because telling an application to do something would launch it.
const QString& AppleNotesReader::recentNotesScript() {
    static const QString script = QStringLiteral(
        "if application id \"com.apple.Notes\" is running then\n"
        "    tell application id \"com.apple.Notes\"\n"
        "        set RS to character id 30\n"
        "        set FS to character id 31\n"
        "        set theIDs to id of every note\n"
        "        set theDates to modification date of every note\n"
        "        set nowDate to current date\n"
        "        set total to count of theIDs\n"
        "        set ages to {}\n"
        "        repeat with i from 1 to total\n"
        "            set end of ages to (nowDate - (item i of theDates))\n"
        "        end repeat\n"
        "        set picked to {}\n"
        "        set out to \"OK\"\n"
        "        repeat 5 times\n"
        "            set best to 0\n"
        "            repeat with i from 1 to total\n"
        "                if picked does not contain i then\n"
        "                    if best is 0 then\n"
        "                        set best to i\n"
        "                    else if (item i of ages) < (item best of ages) then\n"
        "                        set best to i\n"
        "                    end if\n"
        "                end if\n"
        "            end repeat\n"
        "            if best is 0 then exit repeat\n"
        "            set end of picked to best\n"
        "            set theNote to note id (item best of theIDs)\n"
        "            set theName to \"\"\n"
        "            set theText to \"\"\n"
        "            try\n"
        "                set theName to (name of theNote) as text\n"
        "            end try\n"
        "            try\n"
        "                set theText to (plaintext of theNote) as text\n"
        "                if (length of theText) > 400 then set theText to text 1 thru 400 of theText\n"
        "            end try\n"
        "            set out to out & RS & (item best of theIDs) & FS & theName & FS & ((item best of ages) as text) "
        "& FS & theText\n"
        "        end repeat\n"
        "        return out\n"
        "    end tell\n"
        "else\n"
        "    return \"NOTRUNNING\"\n"
        "end if");
    return script;
}

void AppleNotesReader::readRecentNotes(std::function<void(UtilityAppReadStatus, QList<AppleNote>)> done) {
    UtilityAppReading::runAppReadingScript(
        recentNotesScript(), QLatin1String(notesBundleIdentifier),
        [done = std::move(done)](UtilityAppReadStatus status, const QList<QStringList>& records) {
            platform::Platform* platform = UtilityAppReading::platform();
            // The script gives ages, not dates, so one current time, taken when the answer
            // arrives, dates every note.
            const QDateTime now = platform ? platform->clock().wallNow() : QDateTime::currentDateTime();
            auto [read, notes] = parse(status, records, now);
            done(read, notes);
        });
}

// A status other than ok passes through with no notes. An ok status still needs "OK" as the very
// first field, or the read counts as failed; "OK" alone is a good read of zero notes. An age of
// "90,5" dates the note 90,500 ms before `now`, and an unreadable age dates it at `now`.
std::pair<UtilityAppReadStatus, QList<AppleNote>>
AppleNotesReader::parse(UtilityAppReadStatus status, const QList<QStringList>& records, const QDateTime& now) {
    if (status != UtilityAppReadStatus::ok) return {status, {}};
    if (records.isEmpty() || records.first().isEmpty() || records.first().first() != QLatin1String("OK"))
        return {UtilityAppReadStatus::failed, {}};
    QList<AppleNote> notes;
    // Record 0 is the "OK" mark. A record short of four fields is skipped without failing the
    // rest.
    for (qsizetype i = 1; i < records.size(); ++i) {
        const QStringList& fields = records[i];
        if (fields.size() < 4) continue;
        AppleNote note;
        note.id = fields[0];
        note.title = trimmedWhiteSpaceAndBreaks(fields[1]);
        note.snippet = cleanNoteSnippet(fields[3], note.title);
        // A huge age would overflow the milliseconds; no note is older than a few thousand years anyway.
        note.date =
            now.addMSecs(-qint64(std::llround(std::clamp(scriptSeconds(fields[2]).value_or(0), -1e12, 1e12) * 1000)));
        notes.append(note);
    }
    return {UtilityAppReadStatus::ok, notes};
}

QString AppleNotesReader::cleanNoteSnippet(const QString& body, const QString& title) {
    QStringList lines = trimmedNonEmptyLines(body);
    // Drops the title where the body repeats it as its first line: "Milk\n\n eggs \nbread" under
    // the title "Milk" gives "eggs bread". Only an exact match goes, and only once.
    if (!lines.isEmpty() && lines.first() == title) lines.removeFirst();
    const QString joined = lines.join(u' ');
    if (!joined.contains(u'<') || !joined.contains(u'>')) return joined;
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QString cleaned = joined;
    // A space takes the tag's place so that words on either side stay apart: "one<br>two" becomes
    // "one two". The next steps merge the runs of spaces this leaves and trim the ends.
    cleaned.replace(tag, QStringLiteral(" "));
    cleaned.replace(space, QStringLiteral(" "));
    return trimmedBlanksAndTabs(cleaned);
}

QString AppleNotesReader::displayTitle(const AppleNote& note) {
    if (!note.title.isEmpty()) return note.title;
    return QCoreApplication::translate("AppleNotesWidget", "New Note");
}

QString AppleNotesReader::showNoteScriptSource(const QString& noteId) {
    QString escaped = noteId;
    // Backslashes go first: done after the quotes, this would double the backslash that escapes
    // each quote, and the quote would end the script's string early.
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'"', QStringLiteral("\\\""));
    return QStringLiteral("tell application id \"com.apple.Notes\"\n"
                          "    show note id \"%1\"\n"
                          "    activate\n"
                          "end tell")
        .arg(escaped);
}

void AppleNotesReader::showNoteScript(const QString& noteId) {
    UtilityAppReading::runDetached(showNoteScriptSource(noteId));
}

} // namespace quayline
