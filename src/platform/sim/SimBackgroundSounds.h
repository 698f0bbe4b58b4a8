#pragma once

#include "platform/BackgroundSounds.h"

#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform::sim {

// A scripted settings object: it opens and answers every member unless told otherwise, and its values may be
// of any kind, so that reads of the wrong kind can be shown. Writes are logged in order ("sound 5",
// "enabled 1", "volume 0.25"); post() delivers a notice to its observers at once.
class SimBackgroundSounds : public BackgroundSounds {
public:
    // No value (a nil), a boolean, a real number, an integer or a string.
    using Value = std::variant<std::monostate, bool, double, std::int64_t, std::string>;

    bool open() override { return m_opens; }
    bool answers(Member member) const override;
    std::optional<bool> enabled() const override;
    std::optional<bool> available() const override;
    std::optional<double> volume() const override;
    std::optional<std::int64_t> selectedSoundGroup() const override;
    void writeEnabled(bool on) override;
    void writeVolume(double value) override;
    bool hasSoundClass() const override { return m_hasSoundClass; }
    bool writeSelectedSound(std::uint32_t group) override;
    std::optional<std::int32_t> observe(const std::string& name, std::function<void()> handler) override;

    void setOpens(bool opens) { m_opens = opens; }
    void setAnswers(Member member, bool answers);
    void setHasSoundClass(bool has) { m_hasSoundClass = has; }
    // The sound class has no method making sound objects, or it gives none.
    void setMakesSoundObjects(bool makes) { m_makesSoundObjects = makes; }
    void failRegistrationOf(const std::string& name) { m_failing.insert(name); }

    // The system's values, as another program (the system's own settings) would change them.
    void setEnabledValue(Value value) { m_enabled = std::move(value); }
    void setAvailableValue(Value value) { m_available = std::move(value); }
    void setVolumeValue(Value value) { m_volume = std::move(value); }
    // The selected sound object's group; no value stands for a read that gives no sound object.
    void setSelectedGroupValue(Value value) { m_group = std::move(value); }
    const Value& enabledValue() const { return m_enabled; }
    const Value& volumeValue() const { return m_volume; }
    const Value& selectedGroupValue() const { return m_group; }

    void post(const std::string& name);
    int observerCount() const { return int(m_observers.size()); }
    std::vector<std::string> registeredNames() const;
    const std::vector<std::string>& writes() const { return m_writes; }
    void clearWrites() { m_writes.clear(); }

private:
    bool m_opens = true;
    bool m_hasSoundClass = true;
    bool m_makesSoundObjects = true;
    std::set<Member> m_missing;
    std::set<std::string> m_failing;
    Value m_enabled = false;
    Value m_available = true;
    Value m_volume = 0.5;
    Value m_group = std::int64_t(1);
    std::vector<std::string> m_writes;
    std::vector<std::pair<std::string, std::function<void()>>> m_observers; // in registration order
    std::int32_t m_nextToken = 1;
};

} // namespace platform::sim
