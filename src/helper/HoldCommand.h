#pragma once

#include <optional>
#include <string_view>

namespace fendrel {

// The commands of the helper's standard input, one per line.
enum class HoldCommand { engage, keepAlive, yield, release };

// The command a complete line (without its line feed) names: decoded as UTF-8 with every invalid
// sequence replaced by U+FFFD, trimmed of tabs and space separators at both ends, then compared exactly
// and case-sensitively. Nothing for every other line, the empty one included.
std::optional<HoldCommand> parseCommand(std::string_view line);

} // namespace fendrel
