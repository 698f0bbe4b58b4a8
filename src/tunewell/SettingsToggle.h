#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;

namespace tunewell {

class SettingsButton;

// The title of a settings row in the headline font with, when `description` is not empty, the description under
// it in the body font at the primary colour's 0.76, 2 points apart.
QWidget* settingsTitleColumn(const QString& title, const std::optional<QString>& description);
// Draws `text`'s text in the primary colour of its surroundings at `opacity`, following their palette as the
// appearance changes.
void settingsTextTint(QWidget* text, double opacity);
// That column, a flexible space and `trailing`, centred on one line.
QHBoxLayout* settingsTitleLine(const QString& title, const std::optional<QString>& description, QWidget* trailing);

// The kit's on/off switch: a capsule in the accent while on, a faint one while off, with a white knob.
class SettingsSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit SettingsSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {32, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A settings card with a title, an optional description and a switch at the trailing edge. The owner writes
// `toggled` to the bound setting and shows the setting's value with setChecked, which emits nothing.
class SettingsToggle : public QWidget {
    Q_OBJECT
public:
    SettingsToggle(const QString& title, const std::optional<QString>& description, QWidget* parent = nullptr);

    bool isChecked() const;
    void setChecked(bool checked);
    // Flips the switch as the user does.
    void click();
    SettingsSwitch* switchButton() const { return m_switch; }

Q_SIGNALS:
    void toggled(bool checked);

private:
    SettingsSwitch* m_switch;
};

// The same card with a kit button in place of the switch: `onLabel`, highlighted, while on; `offLabel` while off.
// A click flips the value and emits `toggled`; setChecked emits nothing.
class SettingsCustomToggle : public QWidget {
    Q_OBJECT
public:
    SettingsCustomToggle(const QString& title, const std::optional<QString>& description, const QString& onLabel,
                         const QString& offLabel, bool isOn = false, QWidget* parent = nullptr);

    bool isChecked() const { return m_on; }
    void setChecked(bool checked);
    SettingsButton* button() const { return m_button; }

Q_SIGNALS:
    void toggled(bool checked);

private:
    void display(bool on);

    QString m_onLabel;
    QString m_offLabel;
    bool m_on;
    SettingsButton* m_button;
};

// A bare line of a title in the body font and a switch, 4 points above and below, without a card.
class SettingsToggleRow : public QWidget {
    Q_OBJECT
public:
    explicit SettingsToggleRow(const QString& title, QWidget* parent = nullptr);

    bool isChecked() const;
    void setChecked(bool checked);
    SettingsSwitch* switchButton() const { return m_switch; }

Q_SIGNALS:
    void toggled(bool checked);

private:
    SettingsSwitch* m_switch;
};

} // namespace tunewell
