/*
 * Asks Mail for its unread messages by AppleScript and turns the answer into a snapshot. The
 * script's records reach parse() through the callback in readMailSnapshot(), which adds the
 * reading time, because the script tells ages and not dates. The order of the fields is a contract
 * between the script and parse(). Opening a message goes the other way, from its id to a
 * "message:" URL.
 */
#include "widgets/appdata/MailReader.h"

#include "core/PermissionNames.h"
#include "platform/Clock.h"
#include "platform/FileViewer.h"
#include "platform/Platform.h"
#include "widgets/appdata/AppDataText.h"

#include <QUuid>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// An optional sign, then digits only, within 64 bits.
std::optional<qint64> mailCount(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    qsizetype start = text.front() == u'+' || text.front() == u'-' ? 1 : 0;
    if (start == text.size()) return std::nullopt;
    // Checked by hand because toLongLong() skips blanks around a number: "+12" and "-3" pass, "1
    // 2" and "1.5" do not.
    for (qsizetype i = start; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    bool ok = false;
    const qint64 value = (text.front() == u'+' ? text.mid(1) : text).toLongLong(&ok, 10);
    // Digits alone can still be too large: 9223372036854775808 is one past the 64-bit range and
    // gives nothing.
    if (!ok) return std::nullopt;
    return value;
}

// The characters form a set, taken off both ends in any order; those inside the text stay. A text
// made only of them, such as "<>", becomes empty.
QString trimmedOf(const QString& text, const QString& characters) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && characters.contains(text[first]))
        ++first;
    while (last > first && characters.contains(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

} // namespace

std::optional<QUrl> MailMessage::messageURL() const {
    const QString bare = trimmedOf(id, QStringLiteral("<>"));
    if (bare.isEmpty()) return std::nullopt;
    // Letters and digits of any script stay, and ".", "-", "_" and "@"; everything else is escaped as UTF-8.
    QString encoded;
    // Going by code points keeps a surrogate pair whole; half of one has no UTF-8 form.
    for (const char32_t point : bare.toUcs4()) {
        if (QChar::isLetterOrNumber(point) || point == U'.' || point == U'-' || point == U'_' || point == U'@') {
            encoded.append(QString::fromUcs4(&point, 1));
            continue;
        }
        // One escape per byte: "/" becomes "%2F" and "€" becomes "%E2%82%AC". Without the uchar
        // cast a byte from 0x80 up could turn negative and print as eight digits.
        for (const char byte : QString::fromUcs4(&point, 1).toUtf8())
            encoded.append(QStringLiteral("%%1").arg(uint(uchar(byte)), 2, 16, QLatin1Char('0')).toUpper());
    }
    // Without "//": after it the escaped brackets would stand in a host name, which a URL may not hold.
    const QUrl url(QStringLiteral("message:%3C") + encoded + QStringLiteral("%3E"), QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    return url;
}

const QString& MailReader::unreadMailScript() {
    // The running test comes first because telling Mail to do something would start it. Characters
    // 30 and 31 part records and fields, so commas and line breaks in a subject do no harm. The
    // inner try blocks leave a failed field empty; an error elsewhere in the loop ends it, but the
    // count and the records gathered so far are still returned.
    static const QString script = QStringLiteral(
        "if application id \"com.apple.mail\" is running then\n"
        "    tell application id \"com.apple.mail\"\n"
        "        set RS to character id 30\n"
        "        set FS to character id 31\n"
        "        set out to ((unread count of inbox) as text)\n"
        "        set n to 0\n"
        "        try\n"
        "            set msgs to (messages of inbox whose read status is false)\n"
        "            repeat with m in msgs\n"
        "                if n >= 20 then exit repeat\n"
        "                set n to n + 1\n"
        "                set s to \"\"\n"
        "                set subj to \"\"\n"
        "                set mid to \"\"\n"
        "                try\n"
        "                    set s to (sender of m) as text\n"
        "                end try\n"
        "                try\n"
        "                    set subj to (subject of m) as text\n"
        "                end try\n"
        "                try\n"
        "                    set mid to (message id of m) as text\n"
        "                end try\n"
        "                set age to ((current date) - (date received of m))\n"
        "                set out to out & RS & s & FS & subj & FS & (age as text) & FS & mid\n"
        "            end repeat\n"
        "        end try\n"
        "        return out\n"
        "    end tell\n"
        "else\n"
        "    return \"NOTRUNNING\"\n"
        "end if");
    return script;
}

void MailReader::readMailSnapshot(std::function<void(MailSnapshot)> done) {
    UtilityAppReading::runAppReadingScript(
        unreadMailScript(), QLatin1String(mailBundleIdentifier),
        [done = std::move(done)](UtilityAppReadStatus status, const QList<QStringList>& records) {
            // The clock is read after the script has run, close to the moment its ages refer to.
            platform::Platform* platform = UtilityAppReading::platform();
            const QDateTime now = platform ? platform->clock().wallNow() : QDateTime::currentDateTime();
            done(parse(status, records, now));
        });
}

MailSnapshot MailReader::parse(UtilityAppReadStatus status, const QList<QStringList>& records, const QDateTime& now) {
    if (status != UtilityAppReadStatus::ok) return {status, 0, {}};
    if (records.isEmpty() || records.first().isEmpty()) return {UtilityAppReadStatus::failed, 0, {}};
    const std::optional<qint64> unread = mailCount(trimmedBlanksAndTabs(records.first().first()));
    // An unreadable count fails the whole reading, so it can't pass for an empty inbox.
    if (!unread) return {UtilityAppReadStatus::failed, 0, {}};
    QList<MailMessage> messages;
    // Record 0 holds the count; messages start at 1.
    for (qsizetype i = 1; i < records.size(); ++i) {
        const QStringList& fields = records[i];
        if (fields.size() < 4) continue;
        MailMessage message;
        // A random id keeps messages without one distinct.
        message.id = !fields[3].isEmpty() ? fields[3] : QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        message.sender = fields[0];
        message.subject = fields[1];
        // An age of 90 puts the date 90,000 ms before `now`; an unreadable age counts as 0. The
        // clamp keeps the product within 1e15, which fits 64 bits.
        message.date = now.addMSecs(-qint64(std::llround(std::clamp(scriptSeconds(fields[2]).value_or(0), -1e12, 1e12) *
                                                         1000)));
        messages.append(message);
    }
    // Sorted before the cut, so the newest stay; equal dates keep the script's order.
    std::stable_sort(messages.begin(), messages.end(),
                     [](const MailMessage& a, const MailMessage& b) { return a.date > b.date; });
    if (messages.size() > mostMessages) messages.resize(mostMessages);
    // The count is not cut: 12 unread messages give 12 here beside five entries.
    return {UtilityAppReadStatus::ok, *unread, messages};
}

void MailReader::openMailMessage(const MailMessage& message, const std::function<void()>& dismiss) {
    if (platform::Platform* platform = UtilityAppReading::platform()) {
        if (const std::optional<QUrl> url = message.messageURL())
            platform->fileViewer().openWithDefaultApplication(*url, {});
        else
            openApplicationByBundleID(*platform, QLatin1String(mailBundleIdentifier));
    }
    // Runs even when there was no platform to open anything with.
    if (dismiss) dismiss();
}

QString MailReader::senderDisplayName(const QString& sender) {
    // "\"Weekly News\" <x>" gives "Weekly News": the cut comes first, so the closing quote is at
    // the end and can be trimmed. "<x>" has no blank before its bracket and gives "x".
    const qsizetype bracket = sender.indexOf(QStringLiteral(" <"));
    if (bracket >= 0) return trimmedOf(sender.left(bracket), QStringLiteral("\" "));
    return trimmedOf(sender, QStringLiteral("<>\" "));
}

} // namespace quayline
