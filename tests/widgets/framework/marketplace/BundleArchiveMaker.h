#pragma once

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QString>

namespace quayline::test {

// Writes a widget bundle's zip archive with python3's zipfile: "good", or one of the hostile kinds of
// make_bundle_archive.py. `absolutePath` is where the "absolute" kind points its entry. False when python3 failed.
inline bool makeBundleArchive(const QString& kind, const QString& path, const QString& folder, const QString& id,
                              const QString& version = QStringLiteral("1"), const QString& absolutePath = {},
                              QString* output = nullptr) {
    QProcess python;
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start(QStringLiteral("python3"),
                 {QStringLiteral(QUAYLINE_MAKE_BUNDLE_ARCHIVE), kind, path, folder, id, version,
                  absolutePath.isEmpty() ? path + QStringLiteral(".x") : absolutePath});
    const bool finished = python.waitForFinished(120'000);
    if (output) *output = QString::fromLocal8Bit(python.readAll());
    return finished && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

// The SHA-256 of an archive's bytes in hex, as a catalogue entry lists it; empty when it cannot be read.
inline QString archiveSha256(const QString& path) {
    QFile bytes(path);
    if (!bytes.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&bytes);
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace quayline::test
