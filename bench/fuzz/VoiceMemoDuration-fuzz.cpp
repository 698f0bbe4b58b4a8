// A voice memo file's boxes, as whatever wrote the file into the memos folder left them.
#include "widgets/audio/VoiceMemo.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    quayline::VoiceMemoFiles::readDuration(file);
    return 0;
}
