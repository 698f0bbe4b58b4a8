#pragma once

#include "widgets/appdata/UtilityAppReading.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace quayline {

// One unread message of the inbox, as read.
struct MailMessage {
    QString id;      // the message id as Mail gives it, else a random one made at reading
    QString sender;  // as Mail gives it
    QString subject; // as Mail gives it
    QDateTime date;  // received: the reading time less the age the script told

    bool operator==(const MailMessage&) const = default;

    // "message:%3C<id>%3E", the id's brackets taken off and the rest escaped; none for an empty id.
    std::optional<QUrl> messageURL() const;
};

// What one reading gave: the unread count and the five newest unread messages, only when the status is ok.
struct MailSnapshot {
    UtilityAppReadStatus status = UtilityAppReadStatus::ok;
    qint64 unread = 0;
    QList<MailMessage> messages;

    bool operator==(const MailSnapshot&) const = default;
};

// Reads Mail's inbox by script (never starting Mail, never marking anything read) and opens a message there.
class MailReader {
public:
    static constexpr const char* mailBundleIdentifier = "com.apple.mail";
    static constexpr int mostMessages = 5;

    // The script run inside Mail: the unread count, then up to 20 records of sender, subject, age in seconds and
    // message id; "NOTRUNNING" when Mail does not run.
    static const QString& unreadMailScript();
    // Reads Mail; `done` runs once, on the main thread.
    static void readMailSnapshot(std::function<void(MailSnapshot)> done);
    // The snapshot of a reading's records, read at `now`.
    static MailSnapshot parse(UtilityAppReadStatus status, const QList<QStringList>& records, const QDateTime& now);

    // Opens the message in Mail, else Mail itself; then `dismiss`.
    static void openMailMessage(const MailMessage& message, const std::function<void()>& dismiss);
    // The name shown for a sender: the text before " <", else the text without brackets, unquoted and trimmed.
    static QString senderDisplayName(const QString& sender);
};

} // namespace quayline
