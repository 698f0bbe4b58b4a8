#pragma once

#include "settingswindow/pages/SettingsAppListRows.h"

#include <QWidget>

namespace quayline {

// The apps that "Quit After Last Window Closes" covers (selected) or spares (excluded), with a count as summary.
// The desktop's own file viewer is never added from the picker.
class LastWindowQuitAppListSettings : public QWidget {
    Q_OBJECT
public:
    enum class Mode { selected, excluded };
    static constexpr const char* rowId = "interactions.quitAfterLastWindowClosesApps";

    LastWindowQuitAppListSettings(const SettingsKey<std::set<QString>>& bundleIds, Mode mode,
                                  platform::Platform* platform, QWidget* parent = nullptr);

    static QString summary(qint64 count, Mode mode);

    Mode mode() const { return m_mode; }
    SettingsAppListRows& rows() const { return *m_rows; }
    void sync();

private:
    const SettingsKey<std::set<QString>>& m_bundleIds;
    Mode m_mode;
    SettingsAppListRows* m_rows;
};

} // namespace quayline
