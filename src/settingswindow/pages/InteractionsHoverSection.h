#pragma once

#include "tunewell/SettingsSection.h"

#include <QString>

#include <array>
#include <set>

namespace tunewell {
class SettingsAdvancedSection;
class SettingsCGFloatSlider;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

// The "Hover" section of the Interactions page: hover activation, and under it which kinds of item it triggers,
// its delay and the instant hover while a panel shows.
class InteractionsHoverSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    // The item kinds that hover activation can be switched off for, in the order of their rows.
    static constexpr std::array<const char*, 4> categories{"apps", "folders", "trash", "widgets"};

    explicit InteractionsHoverSection(QWidget* parent = nullptr);

    // The excluded kinds with one kind activated or not; members that name no kind stay.
    static std::set<QString> withCategoryActivated(std::set<QString> excluded, const QString& category,
                                                   bool activated);

    tunewell::SettingsToggle& activateOnHoverToggle() const { return *m_activate; }
    tunewell::SettingsAdvancedSection& adjustHover() const { return *m_adjust; }
    tunewell::SettingsToggle& categoryToggle(std::size_t index) const { return *m_categories.at(index); }
    tunewell::SettingsCGFloatSlider& hoverDelaySlider() const { return *m_delay; }
    tunewell::SettingsToggle& instantHoverToggle() const { return *m_instant; }

    void sync();

private:
    tunewell::SettingsToggle* m_activate;
    tunewell::SettingsAdvancedSection* m_adjust;
    std::array<tunewell::SettingsToggle*, categories.size()> m_categories{};
    tunewell::SettingsCGFloatSlider* m_delay;
    tunewell::SettingsToggle* m_instant;
};

} // namespace quayline
