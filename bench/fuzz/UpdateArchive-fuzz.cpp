// An update archive, unpacked as the updater does before it checks what the archive holds. (The
// signature check comes first in the updater; this reads archives as if one had been signed.)
#include "platform/x11/UpdateArchive.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdint>

using platform::x11::UpdateArchive;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir installFolder;
    const QByteArray archive = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    UpdateArchive unpacked(installFolder.path(), QStringLiteral("quayline"));
    QString error;
    unpacked.unpack(
        archive, [](double) {}, &error);
    return 0; // never installed: dropping it removes what it staged
}
