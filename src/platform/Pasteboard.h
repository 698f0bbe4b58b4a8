#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace platform {

// What another program's copy offered, as a watcher read it. With a concealing type among `types` nothing else
// is read: the rest stays empty.
struct PasteboardContents {
    QStringList types;           // as the owner lists them, in its order
    QList<QUrl> fileURLs;        // of `text/uri-list`, local files only
    std::optional<QString> text; // of the UTF-8 text type
    QString imageType;           // the first image type listed, and its bytes
    QByteArray imageData;
    std::optional<qint64> ownerPid; // the application whose copy it is, when the desktop can tell

    bool operator==(const PasteboardContents&) const = default;
};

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

    // The bytes as one type of content ("image/png"), alone.
    virtual void writeData(const QString& type, const QByteArray& data) = 0;
    // The bytes as one type of content and the files beside them, as one copy: a program that pastes pictures
    // takes the bytes, a file manager the files.
    virtual void writeDataWithFiles(const QString& type, const QByteArray& data, const QList<QUrl>& files) = 0;

    // While watching, each copy another program makes is read off the main thread and announced once by
    // contentsChanged; our own copies are not announced. A copy listing one of `concealingTypes` is announced
    // with its types alone. Copies made in quick succession are read once they settle, the latest of them.
    virtual void startWatching(const QSet<QString>& concealingTypes) = 0;
    virtual void stopWatching() = 0;
    virtual bool isWatching() const = 0;
    // Reads what is on it now, as a watcher would, and hands it to `done` on the main thread.
    virtual void readContents(const QSet<QString>& concealingTypes,
                              std::function<void(const PasteboardContents&)> done) = 0;

    // The names of the plain-text type and of the image types, in the order looked for.
    static QString textType() { return QStringLiteral("UTF8_STRING"); }
    static QString fileListType() { return QStringLiteral("text/uri-list"); }
    static const QStringList& imageTypes() {
        static const QStringList types{QStringLiteral("image/png"), QStringLiteral("image/tiff"),
                                       QStringLiteral("image/jpeg"), QStringLiteral("image/heic")};
        return types;
    }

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

Q_SIGNALS:
    void contentsChanged(const platform::PasteboardContents& contents);
    // While watching: another program has just taken the clipboard, its copy not read yet (announced later, or
    // never when a newer copy replaces it first). Told once the desktop's changes made before the copy are taken in,
    // so the application in front is the one the copy was made under.
    void otherProgramCopied();

protected:
    Pasteboard() = default;
};

} // namespace platform
