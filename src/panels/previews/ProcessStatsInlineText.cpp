/*
 * Builds the header's processor and memory text from an on/off switch and the latest statistics;
 * either setter stores its value and recomputes the text from both, so the order of calls does not
 * matter.
 */
#include "panels/previews/ProcessStatsInlineText.h"

#include "core/SafeLocalizedFormat.h"

#include <algorithm>

namespace quayline {

ProcessStatsInlineText::ProcessStatsInlineText(QWidget* parent)
    : InlineHeaderText(parent) {}

void ProcessStatsInlineText::setTextEnabled(bool enabled) {
    m_isEnabled = enabled;
    setText(text(m_isEnabled, m_stats));
}

void ProcessStatsInlineText::setStats(std::optional<ProcessStats> stats) {
    m_stats = stats;
    setText(text(m_isEnabled, m_stats));
}

QString ProcessStatsInlineText::cpuText(double cpuPercent) {
    // Capped only from above: 1250 is shown as 999.
    return SafeLocalizedFormat::format("CPU %.0f%%", std::min(cpuPercent, cpuPercentCap));
}

QString ProcessStatsInlineText::memoryText(std::int64_t memoryBytes) {
    const double mebibytes = double(memoryBytes) / 1048576.0;
    // The unit is chosen before rounding: 1536 is shown as 1.5 GB, while 1023.7 is still shown in
    // MB, as 1024.
    if (mebibytes < 1024) return SafeLocalizedFormat::format("RAM %.0f MB", mebibytes);
    return SafeLocalizedFormat::format("RAM %.1f GB", mebibytes / 1024);
}

std::optional<QString> ProcessStatsInlineText::text(bool isEnabled, const std::optional<ProcessStats>& stats) {
    if (!isEnabled || !stats) return std::nullopt;
    return cpuText(stats->cpuPercent) + QStringLiteral("  ") + memoryText(stats->memoryBytes);
}

} // namespace quayline
