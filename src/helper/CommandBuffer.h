#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fendrel {

// The bytes of standard input that do not yet end with a line feed. Bounded: a line that grows past
// maximumLineLength is dropped whole, up to and including its line feed, so a sender that never ends a
// line cannot make the helper grow without end.
class CommandBuffer {
public:
    static constexpr size_t maximumLineLength = 4096;

    // The complete lines (without their line feeds) that these bytes end, in order.
    std::vector<std::string> append(std::string_view bytes);

    size_t pendingSize() const { return m_pending.size(); }

private:
    std::string m_pending;
    bool m_droppingLine = false;
};

} // namespace fendrel
