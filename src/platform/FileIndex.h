#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// The desktop's index of the user's files, kept by a miner of its own, asked by name. Any thread but the main one:
// a search blocks on another process.
class FileIndex {
public:
    // The most rows one search returns.
    static constexpr int rowLimit = 400;

    virtual ~FileIndex() = default;

    // The file: addresses of the indexed local files and folders whose name contains `text`, case and accents
    // aside, most recently used first, at most `rowLimit`: "file://" and the absolute path, percent-escaped as
    // QByteArray::toPercentEncoding("/") escapes it, so a path whose bytes are no UTF-8 keeps them. The text is only ever compared with names. Nothing when
    // no index answers; then a search walks the folders itself.
    virtual std::optional<QStringList> filesNamed(const QString& text) const = 0;

protected:
    FileIndex() = default;
};

} // namespace platform
