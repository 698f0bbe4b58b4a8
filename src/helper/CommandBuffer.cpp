#include "helper/CommandBuffer.h"

namespace fendrel {

std::vector<std::string> CommandBuffer::append(std::string_view bytes) {
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const size_t lineFeed = bytes.find('\n');
        const std::string_view part = bytes.substr(0, lineFeed);
        if (!m_droppingLine) {
            if (m_pending.size() + part.size() > maximumLineLength) {
                m_pending.clear();
                m_droppingLine = true;
            } else {
                m_pending.append(part);
            }
        }
        if (lineFeed == std::string_view::npos) break;
        if (!m_droppingLine) lines.push_back(std::move(m_pending));
        m_pending.clear();
        m_droppingLine = false;
        bytes.remove_prefix(lineFeed + 1);
    }
    return lines;
}

} // namespace fendrel
