#include "widgets/framework/marketplace/PluginCrashGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quayline {
namespace {

bool syncFolder(const QString& folder) {
    const int descriptor = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return false;
    const bool synced = fsync(descriptor) == 0;
    close(descriptor);
    return synced;
}

} // namespace

PluginCrashGuard::PluginCrashGuard(QString markerPath)
    : m_markerPath(std::move(markerPath)) {}

bool PluginCrashGuard::arm(const QString& bundlePath) {
    const QString folder = QFileInfo(m_markerPath).absolutePath();
    if (!QDir().mkpath(folder)) return false;
    const int descriptor =
        open(QFile::encodeName(m_markerPath).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) return false;
    const QByteArray text = QFile::encodeName(bundlePath);
    const bool written = write(descriptor, text.constData(), size_t(text.size())) == text.size();
    const bool synced = written && fsync(descriptor) == 0;
    close(descriptor);
    return synced && syncFolder(folder);
}

void PluginCrashGuard::disarm() {
    QFile::remove(m_markerPath);
}

std::optional<QString> PluginCrashGuard::quarantineLeftover() {
    QFile marker(m_markerPath);
    if (!marker.exists()) return std::nullopt;
    QByteArray named;
    if (marker.open(QIODevice::ReadOnly)) named = marker.read(64 * 1024);
    marker.close();
    disarm();
    const QString bundle = QFile::decodeName(named);
    const QFileInfo info(bundle);
    if (bundle.isEmpty() || !info.isAbsolute() || !bundle.endsWith(QLatin1String(".bundle")) || info.isSymLink() ||
        !info.isDir())
        return std::nullopt;
    QString target = bundle + QLatin1String(quarantineSuffix);
    for (int attempt = 2; QFileInfo::exists(target); ++attempt)
        target = bundle + QLatin1String(quarantineSuffix) + QLatin1Char('.') + QString::number(attempt);
    if (!QDir().rename(bundle, target)) return std::nullopt;
    return target;
}

} // namespace quayline
