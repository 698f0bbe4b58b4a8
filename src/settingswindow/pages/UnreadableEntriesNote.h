#pragma once

#include <QString>
#include <QWidget>

namespace tunewell {
class SettingsNote;
}

namespace quayline {

class DockProfileManager;

// A warning under the list of profiles or of stacks while some stored ones do not read: how many are left out of
// the list, and that the preferences keep them as they are. Hidden while every one reads.
class UnreadableEntriesNote : public QWidget {
    Q_OBJECT
public:
    enum class Entries { profiles, stacks };

    UnreadableEntriesNote(DockProfileManager* profiles, Entries entries, QWidget* parent = nullptr);

    // Empty while hidden.
    QString text() const;

private:
    void refresh();

    DockProfileManager* m_profiles;
    Entries m_entries;
    tunewell::SettingsNote* m_note = nullptr;
};

} // namespace quayline
