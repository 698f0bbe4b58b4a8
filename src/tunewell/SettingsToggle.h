#pragma once

#include <QWidget>

#include <optional>

class QCheckBox;

namespace tunewell {

// A settings row with a switch. The owner writes `toggled` to the bound setting and shows the
// setting's value with setChecked, which emits nothing.
class SettingsToggle : public QWidget {
    Q_OBJECT
public:
    SettingsToggle(const QString& title, const std::optional<QString>& description, QWidget* parent = nullptr);

    bool isChecked() const;
    void setChecked(bool checked);
    // Flips the switch as the user does.
    void click();

Q_SIGNALS:
    void toggled(bool checked);

private:
    QCheckBox* m_switch;
};

} // namespace tunewell
