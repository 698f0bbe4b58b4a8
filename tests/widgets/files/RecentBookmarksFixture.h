/*
 * Builds a recently-used bookmark list in memory and writes it to disk, as input for code that
 * reads that format. Entries collect in insertion order through the add calls, xml() serialises
 * them afresh each time, and write() puts that text in place by way of a sibling file and a
 * rename. Entries stay after a write, so a second write holds the earlier ones too.
 */
#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace quayline::test {

// A recently-used.xbel as GTK programs write it, one bookmark at a time.
class RecentBookmarksFixture {
public:
    struct Entry {
        QString uri;
        QString mimeType = QStringLiteral("text/plain");
        QDateTime modified;
        QDateTime visited;
    };

    void add(const Entry& entry) { m_entries << entry; }
    void addFile(const QString& path, const QDateTime& used, const QString& mimeType = QStringLiteral("text/plain")) {
        // The path becomes a percent-encoded file URL, and the one date serves as both modified
        // and visited.
        add({QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded()), mimeType, used, used});
    }

    QByteArray xml() const {
        QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\" "
                         "xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\" "
                         "xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
        for (const Entry& entry : m_entries) {
            // Converted to UTC first, so the text ends in Z and names the same instant whatever
            // zone the date was in.
            const auto stamp = [](const QDateTime& date) { return date.toUTC().toString(Qt::ISODateWithMs).toUtf8(); };
            // URL encoding leaves an ampersand as it is, so "a&b.txt" still needs escaping to stay
            // valid inside an XML attribute. The MIME type goes in unescaped and must hold no
            // markup characters.
            out += "<bookmark href=\"" + entry.uri.toHtmlEscaped().toUtf8() + "\" added=\"" + stamp(entry.modified) +
                   "\" modified=\"" + stamp(entry.modified) + "\" visited=\"" + stamp(entry.visited) +
                   "\"><info><metadata owner=\"http://freedesktop.org\"><mime:mime-type type=\"" +
                   entry.mimeType.toUtf8() + "\"/></metadata></info></bookmark>\n";
        }
        return out + "</xbel>\n";
    }

    // Written beside the target and renamed into place, as GLib does.
    bool write(const QString& path) const {
        const QString temporary = path + QStringLiteral(".new");
        QFile file(temporary);
        if (!file.open(QIODevice::WriteOnly) || file.write(xml()) < 0) return false;
        // Closing flushes QFile's buffer before the rename; otherwise a watcher could read the
        // list under its final name while part of it was still in memory.
        file.close();
        return std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) == 0;
    }

private:
    QList<Entry> m_entries;
};

} // namespace quayline::test
