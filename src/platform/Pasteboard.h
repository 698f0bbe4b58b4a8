#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace platform {

// The desktop's clipboard. Each write replaces everything on it. Main thread.
class Pasteboard : public QObject {
    Q_OBJECT
public:
    ~Pasteboard() override = default;

    // The text alone, as plain text.
    virtual void writeText(const QString& text) = 0;
    // The URLs as objects, in order: a file manager pastes the files among them (`text/uri-list`, and
    // `x-special/gnome-copied-files` for the file URLs).
    virtual void writeURLs(const QList<QUrl>& urls) = 0;

    // What is on it now: the plain text, nothing without any.
    virtual std::optional<QString> text() const = 0;
    // The URLs on it, empty without any.
    virtual QList<QUrl> urls() const = 0;

    // The MIME form of a copy of files that file managers paste: "copy", then one URI per line.
    static QByteArray copiedFilesPayload(const QList<QUrl>& urls) {
        QByteArray payload("copy");
        for (const QUrl& url : urls)
            if (url.isLocalFile()) payload += '\n' + url.toEncoded();
        return payload;
    }

protected:
    Pasteboard() = default;
};

} // namespace platform
