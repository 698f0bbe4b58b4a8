// Desktop entries: files any package or the user may have written, read from the application folders.
#include "platform/DesktopEntry.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using platform::DesktopEntry;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("org.example.Fuzzed.desktop"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    if (const auto entry = DesktopEntry::read(path, QStringLiteral("org.example.Fuzzed"),
                                              {QStringLiteral("de_DE"), QStringLiteral("de")}))
        entry->program();
    return 0;
}
