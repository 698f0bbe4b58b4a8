#pragma once

#include "tunewell/SettingsButtonLoading.h"

#include <functional>
#include <optional>

namespace tunewell {

// The main action of a section or sheet: accent-filled, or outlined in the accent, on a rounded rectangle of
// radius 8, optionally stretched to the width it is offered. Drawn at 0.6 while disabled or loading.
class SettingsPrimaryButton : public SettingsActionButton {
    Q_OBJECT
public:
    enum class ButtonStyle { filled, outlined };

    SettingsPrimaryButton(const QString& title, std::function<void()> action, QWidget* parent = nullptr);
    SettingsPrimaryButton(const QString& title, const std::optional<QString>& systemImage, bool isLoading,
                          bool isDisabled, bool expand, ButtonStyle style, std::function<void()> action,
                          QWidget* parent = nullptr);

    bool expands() const { return m_expand; }
    void setExpand(bool expand);
    ButtonStyle buttonStyle() const { return m_style; }
    void setButtonStyle(ButtonStyle style);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_expand = false;
    ButtonStyle m_style = ButtonStyle::filled;
};

} // namespace tunewell
