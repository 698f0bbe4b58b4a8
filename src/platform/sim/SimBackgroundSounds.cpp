/*
 * Answers setting reads from variants and logs successful writes as text. Reads and writes first
 * pass answers(), which needs the object to open and the member not to be marked missing. Writes
 * send no notice of their own; observers run only when post() is called.
 */
#include "platform/sim/SimBackgroundSounds.h"

#include <sstream>

namespace platform::sim {

bool SimBackgroundSounds::answers(Member member) const {
    return m_opens && !m_missing.contains(member);
}

void SimBackgroundSounds::setAnswers(Member member, bool answers) {
    if (answers)
        m_missing.erase(member);
    else
        m_missing.insert(member);
}

std::optional<bool> SimBackgroundSounds::enabled() const {
    if (!answers(Member::enabled) || !std::holds_alternative<bool>(m_enabled)) return std::nullopt;
    return std::get<bool>(m_enabled);
}

std::optional<bool> SimBackgroundSounds::available() const {
    if (!answers(Member::available) || !std::holds_alternative<bool>(m_available)) return std::nullopt;
    return std::get<bool>(m_available);
}

std::optional<double> SimBackgroundSounds::volume() const {
    if (!answers(Member::volume)) return std::nullopt;
    // Any numeric kind is accepted here: the integer 1 and true both read as 1.0. A string or no
    // value gives nullopt.
    if (const auto* real = std::get_if<double>(&m_volume)) return *real;
    if (const auto* integer = std::get_if<std::int64_t>(&m_volume)) return double(*integer);
    if (const auto* boolean = std::get_if<bool>(&m_volume)) return *boolean ? 1.0 : 0.0;
    return std::nullopt;
}

std::optional<std::int64_t> SimBackgroundSounds::selectedSoundGroup() const {
    // Stricter than volume(): only an integer counts, so true or 1.0 gives nullopt.
    if (!answers(Member::selectedSound) || !std::holds_alternative<std::int64_t>(m_group)) return std::nullopt;
    return std::get<std::int64_t>(m_group);
}

void SimBackgroundSounds::writeEnabled(bool on) {
    if (!answers(Member::setEnabled)) return;
    // A write replaces the kind as well as the value, so a string set by a test becomes a boolean.
    m_enabled = on;
    m_writes.push_back(on ? "enabled 1" : "enabled 0");
}

void SimBackgroundSounds::writeVolume(double value) {
    if (!answers(Member::setVolume)) return;
    m_volume = value;
    std::ostringstream line;
    // Default stream formatting: 0.25 logs as "volume 0.25" and 1.0 as "volume 1", with at most
    // six significant digits.
    line << "volume " << value;
    m_writes.push_back(line.str());
}

bool SimBackgroundSounds::writeSelectedSound(std::uint32_t group) {
    // On failure nothing is stored or logged.
    if (!answers(Member::setSelectedSound) || !m_hasSoundClass || !m_makesSoundObjects) return false;
    m_group = std::int64_t(group);
    m_writes.push_back("sound " + std::to_string(group));
    return true;
}

std::optional<std::int32_t> SimBackgroundSounds::observe(const std::string& name, std::function<void()> handler) {
    if (!m_opens || m_failing.contains(name)) return std::nullopt;
    m_observers.emplace_back(name, std::move(handler));
    // Tokens count up from 1, and a failed registration uses none.
    return m_nextToken++;
}

void SimBackgroundSounds::post(const std::string& name) {
    // A copy: a handler may register more.
    std::vector<std::function<void()>> handlers;
    for (const auto& [observed, handler] : m_observers)
        if (observed == name) handlers.push_back(handler);
    // Handlers run on the caller's thread in registration order; one added during this loop first
    // runs at the next post.
    for (const auto& handler : handlers)
        handler();
}

std::vector<std::string> SimBackgroundSounds::registeredNames() const {
    std::vector<std::string> names;
    // A name observed twice is listed twice.
    for (const auto& [name, handler] : m_observers)
        names.push_back(name);
    return names;
}

} // namespace platform::sim
