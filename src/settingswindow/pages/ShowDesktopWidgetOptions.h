#pragma once

#include "model/ShowDesktopSettings.h"
#include "settingswindow/pages/BuiltInSettingsBinding.h"

#include <QWidget>

namespace tunewell {
class SettingsRow;
} // namespace tunewell

namespace quayline {

class SymbolPickerButton;

// The options of a show-desktop widget in a stack: its symbol.
class ShowDesktopWidgetOptions : public QWidget {
    Q_OBJECT
public:
    explicit ShowDesktopWidgetOptions(WidgetBinding<WidgetInstance> instance, QWidget* parent = nullptr);

    // Reads the instance again.
    void refresh();

    tunewell::SettingsRow& desktopIconRow() const { return *m_desktopIconRow; }
    SymbolPickerButton& desktopIcon() const { return *m_desktopIcon; }

private:
    BuiltInSettingsBinding<ShowDesktopSettings> m_settings;
    tunewell::SettingsRow* m_desktopIconRow;
    SymbolPickerButton* m_desktopIcon;
};

} // namespace quayline
