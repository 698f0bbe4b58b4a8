// A widget bundle's zip archive, unpacked as the marketplace installer does once its hash matched the
// catalogue (this reads archives as if the catalogue had listed them), then walked as the loader walks a
// bundle before any of its code runs.
#include "widgets/framework/marketplace/BundleArchive.h"
#include "widgets/framework/marketplace/PluginBundleCheck.h"
#include "widgets/framework/marketplace/WidgetBundle.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using quayline::BundleArchive;
using quayline::PluginBundleCheck;
using quayline::WidgetBundle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir downloads;
    static const QString archivePath = downloads.filePath(QStringLiteral("Example.bundle.zip"));
    QFile archive(archivePath);
    if (!archive.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    archive.write(reinterpret_cast<const char*>(data), qint64(size));
    archive.close();

    // A fresh work folder each time, removed with all it holds.
    QTemporaryDir work(downloads.filePath(QStringLiteral("install-XXXXXX")));
    if (!work.isValid()) std::abort();
    const QString folder = QStringLiteral("Example.bundle");
    QString reason;
    if (!BundleArchive::extract(archivePath, work.path(), folder, &reason)) return 0;
    const QString bundlePath = work.filePath(folder);
    if (PluginBundleCheck::unsafeEntry(bundlePath)) return 0;
    PluginBundleCheck::checkIdentifier(WidgetBundle(bundlePath), std::nullopt);
    return 0;
}
