#pragma once

#include "settingswindow/pages/SetupDirectoryStep.h"
#include "tunewell/SettingsCard.h"

class QLabel;

namespace tunewell {
class SettingsSecondaryButton;
}

namespace quayline {

// A numbered row of the directory: the step's number on an accent circle, its symbol, title and description, and
// a button that opens the settings page of the step with its control lit, or runs the step's action. A step with
// neither an action nor a target has nothing to do here: its button is disabled.
class SetupDirectoryStepRow : public tunewell::SettingsCard {
    Q_OBJECT
public:
    static constexpr int badgeSide = 24;

    SetupDirectoryStepRow(SetupDirectoryStep step, int index, QWidget* parent = nullptr);

    const SetupDirectoryStep& step() const { return m_step; }
    int index() const { return m_index; }
    QLabel* numberLabel() const { return m_number; }
    tunewell::SettingsSecondaryButton* button() const { return m_button; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void run();
    void paintNumber();

    SetupDirectoryStep m_step;
    int m_index;
    QLabel* m_number;
    QLabel* m_symbol;
    tunewell::SettingsSecondaryButton* m_button;
};

} // namespace quayline
