#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace quayline {

// The index of icon names that the desktop's cache tool writes into a theme folder ("icon-theme.cache"): which of
// the folder's directories hold a picture of each name, and of which types. Looking a name up in it costs no read of
// the directories, which for a large theme are thousands of files. The file comes from another program: every offset
// in it is checked before use, so a damaged file answers nothing rather than reading past its end. Any thread.
class IconThemeCache {
public:
    // The picture types a directory holds of a name (several may be set).
    enum Type : quint16 { xpm = 1 << 0, svg = 1 << 1, png = 1 << 2 };
    struct Entry {
        int directory = 0; // into directories()
        quint16 types = 0;
    };

    // The cache of the theme folder `themeFolder`, when its file is a regular file of a known version at most
    // `maximumFileBytes` long and no newer than none of `folders` (relative to `themeFolder`) nor the folder itself:
    // a picture added after the cache was written is then found by listing the folders instead. None otherwise.
    static std::unique_ptr<const IconThemeCache> open(const QString& themeFolder, const QStringList& folders);
    static constexpr qint64 maximumFileBytes = 32 << 20;

    // The cache's directories, relative to its theme folder ("48x48/apps").
    const QStringList& directories() const { return m_directories; }
    // The directories that hold a picture named `name` (without its extension); empty when none does.
    QList<Entry> lookup(const QString& name) const;

    // Reads cache bytes as they stand (tests); none when the header or the tables do not fit in them.
    static std::unique_ptr<const IconThemeCache> fromBytes(QByteArray bytes);

private:
    explicit IconThemeCache(QByteArray bytes);
    bool parse();
    bool fits(quint32 offset, quint32 length) const;
    quint16 u16(quint32 offset) const;
    quint32 u32(quint32 offset) const;
    bool nameAt(quint32 offset, const QByteArray& name) const;

    QByteArray m_bytes;
    QStringList m_directories;
    quint32 m_buckets = 0;
    quint32 m_bucketTable = 0;
};

} // namespace quayline
