#include "helper/HoldCommand.h"

#include <cstdint>
#include <vector>

namespace fendrel {

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

// One code point per valid sequence, U+FFFD for each maximal invalid part (as WHATWG and Unicode advise).
std::vector<char32_t> decodeUtf8(std::string_view bytes) {
    std::vector<char32_t> out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = [&](size_t at) { return uint8_t(bytes[at]); };
        const uint8_t lead = byte(i);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int length = 0;
        char32_t value = 0;
        uint8_t low = 0x80, high = 0xBF; // allowed range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;  // no over-long forms
            if (lead == 0xED) high = 0x9F; // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F; // nothing above U+10FFFF
        } else {
            out.push_back(replacementCharacter);
            ++i;
            continue;
        }
        size_t taken = 1;
        bool valid = true;
        for (; taken < size_t(length); ++taken) {
            if (i + taken >= bytes.size()) {
                valid = false;
                break;
            }
            const uint8_t next = byte(i + taken);
            const uint8_t min = taken == 1 ? low : 0x80, max = taken == 1 ? high : 0xBF;
            if (next < min || next > max) {
                valid = false;
                break;
            }
            value = (value << 6) | (next & 0x3F);
        }
        out.push_back(valid ? value : replacementCharacter);
        i += taken;
    }
    return out;
}

// Horizontal tab and the space separators (general category Zs).
bool isTrimmed(char32_t c) {
    return c == U'\t' || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

} // namespace

std::optional<HoldCommand> parseCommand(std::string_view line) {
    const std::vector<char32_t> text = decodeUtf8(line);
    size_t begin = 0, end = text.size();
    while (begin < end && isTrimmed(text[begin]))
        ++begin;
    while (end > begin && isTrimmed(text[end - 1]))
        --end;
    const std::u32string_view word(text.data() + begin, end - begin);
    if (word == U"engage") return HoldCommand::engage;
    if (word == U"keepAlive") return HoldCommand::keepAlive;
    if (word == U"yield") return HoldCommand::yield;
    if (word == U"release") return HoldCommand::release;
    return std::nullopt;
}

} // namespace fendrel
