// A display's EDID, as the display (or a broken adapter) hands it over through RandR.
#include "platform/EdidParser.h"

#include <QByteArray>

#include <cstdint>

using platform::EdidParser;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray edid(reinterpret_cast<const char*>(data), qsizetype(size));
    EdidParser::parse(edid);
    platform::DisplayInfo display;
    display.name = QStringLiteral("HDMI-1");
    EdidParser::fillIdentity(display, edid);
    EdidParser::displayUuid(edid, display.name);
    return 0;
}
