#pragma once

#include "model/DockProfile.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <set>
#include <vector>

class QCheckBox;
class QFrame;
class QScrollArea;
class QVBoxLayout;

namespace tunewell {
class SettingsRow;
class SettingsSecondaryButton;
} // namespace tunewell

namespace quayline {

class SettingsObservation;

// "Hide on Dock Profiles": a button naming how many dock profiles hide unpinned running apps, and its popover of one
// checkbox per profile over `runningAppsExcludedProfileIds`. Each tick reads the stored set when it happens and
// writes it back at once, so a set changed elsewhere meanwhile keeps those changes.
class RunningAppsProfileExclusionMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int listWidth = 300;
    static constexpr int rowHeight = 32;
    static constexpr int listMaximumHeight = 288;

    explicit RunningAppsProfileExclusionMenu(std::vector<DockProfile> profiles, QWidget* parent = nullptr);
    ~RunningAppsProfileExclusionMenu() override;

    // All profiles in the manager's order, disabled ones included.
    void setProfiles(std::vector<DockProfile> profiles);

    // Listed profiles whose id the set holds; ids of no listed profile do not count.
    static qsizetype chosenCount(const std::vector<DockProfile>& profiles, const std::set<QString>& excluded);
    // "None", "1 Profile", "%lld Profiles".
    static QString summaryText(qsizetype count);
    // The list's height for that many profiles: nine fit, more scroll.
    static int listHeight(std::size_t profileCount);

    tunewell::SettingsRow& row() const { return *m_row; }
    tunewell::SettingsSecondaryButton& button() const { return *m_button; }
    QFrame* popover() const { return m_popover; }
    QScrollArea* list() const { return m_list; }
    bool isPickerPresented() const { return m_presented; }
    void setPickerPresented(bool presented);
    // The checkbox of the listed profile, null for any other id.
    QCheckBox* checkBox(const QString& profileId);
    // A tick or an untick of the profile's checkbox.
    void setExcluded(const QString& profileId, bool excluded);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void listChanged();
    void rebuildRows();
    void refresh();
    void placePopover();

    std::vector<DockProfile> m_profiles;
    tunewell::SettingsRow* m_row = nullptr;
    tunewell::SettingsSecondaryButton* m_button = nullptr;
    QFrame* m_popover = nullptr;
    QScrollArea* m_list = nullptr;
    QVBoxLayout* m_rows = nullptr;
    std::vector<QCheckBox*> m_checkBoxes;
    bool m_presented = false;
    bool m_rowsStale = true;
    std::unique_ptr<SettingsObservation> m_observation;
};

} // namespace quayline
