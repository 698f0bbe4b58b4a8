#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace platform::x11 {

// A verified update archive (gzip-compressed tar), unpacked beside the program and then moved over
// the program's files. Only plain files with plain names are accepted: a folder, a link, a device,
// a path with "/" or "..", or a name given twice refuses the whole archive before anything is
// replaced. Staged files are removed when the archive is dropped without being installed.
class UpdateArchive {
public:
    static constexpr int maxEntries = 64;
    static constexpr qint64 maxUnpackedSize = 512LL * 1024 * 1024;

    // `installDirectory` holds the program `programName`, which the archive must contain.
    UpdateArchive(QString installDirectory, QString programName);
    ~UpdateArchive();

    // Unpacks into a private folder inside the install folder (so the move is a rename on one file
    // system), reporting the share of the archive read so far.
    bool unpack(const QByteArray& archive, const std::function<void(double)>& progress, QString* errorMessage);
    QStringList stagedNames() const { return m_names; }
    // Where an unpacked file waits; empty when nothing is staged.
    QString stagedPath(const QString& name) const;

    // Renames every staged file over its namesake, the program last.
    bool install(QString* errorMessage);

private:
    QString m_installDirectory;
    QString m_programName;
    std::unique_ptr<QTemporaryDir> m_staging;
    QStringList m_names;
};

} // namespace platform::x11
