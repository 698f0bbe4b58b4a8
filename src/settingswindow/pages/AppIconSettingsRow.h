#pragma once

#include "settings/store/AppIconSelection.h"

#include <QWidget>

#include <memory>

namespace tunewell {
class SettingsPicker;
}

namespace quayline {

class SettingsObservation;

// The "App Icon" picker over `appIconSelection`: its description is the chosen option's, and every change sets
// the application's icon to the chosen image (nothing changes when that image is missing). Carries the search
// anchor "about.appIcon".
class AppIconSettingsRow : public QWidget {
    Q_OBJECT
public:
    explicit AppIconSettingsRow(QWidget* parent = nullptr);
    ~AppIconSettingsRow() override;

    static QString optionDescription(AppIconSelection selection);
    tunewell::SettingsPicker* picker() const { return m_picker; }

private:
    void show(AppIconSelection selection);

    tunewell::SettingsPicker* m_picker = nullptr;
    std::unique_ptr<SettingsObservation> m_observation;
};

} // namespace quayline
