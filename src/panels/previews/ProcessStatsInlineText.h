#pragma once

#include "core/ProcessStats.h"
#include "panels/previews/InlineHeaderText.h"

namespace quayline {

// The app's processor load and memory beside the preview panel's app name ("CPU 12%  RAM 1.5 GB").
class ProcessStatsInlineText : public InlineHeaderText {
    Q_OBJECT
public:
    explicit ProcessStatsInlineText(QWidget* parent = nullptr);

    // Not isEnabled: QWidget's means input.
    bool isTextEnabled() const { return m_isEnabled; }
    const std::optional<ProcessStats>& stats() const { return m_stats; }
    void setTextEnabled(bool enabled);
    void setStats(std::optional<ProcessStats> stats);

    static constexpr double cpuPercentCap = 999;
    static QString cpuText(double cpuPercent);
    static QString memoryText(std::int64_t memoryBytes);
    // Both, two blanks apart; none when off or without statistics.
    static std::optional<QString> text(bool isEnabled, const std::optional<ProcessStats>& stats);

private:
    bool m_isEnabled = true;
    std::optional<ProcessStats> m_stats;
};

} // namespace quayline
