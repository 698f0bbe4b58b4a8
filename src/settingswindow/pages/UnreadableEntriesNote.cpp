/*
 * Turns the manager's count of unreadable profiles or stacks into one warning note. The kind given
 * at construction picks both the signal listened to and the count read. Each signal runs
 * refresh(), which composes the text and replaces the note only when the wording differs from what
 * is shown.
 */
#include "settingswindow/pages/UnreadableEntriesNote.h"

#include "core/SafeLocalizedFormat.h"
#include "model/DockProfileManager.h"
#include "tunewell/SettingsNote.h"

#include <QVBoxLayout>

namespace quayline {

UnreadableEntriesNote::UnreadableEntriesNote(DockProfileManager* profiles, Entries entries, QWidget* parent)
    : QWidget(parent)
    , m_profiles(profiles)
    , m_entries(entries) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_profiles) {
        // Only the signal of the note's own kind is connected: a note about stacks does not react
        // to changed profiles.
        connect(m_profiles,
                m_entries == Entries::profiles ? &DockProfileManager::profilesChanged
                                               : &DockProfileManager::widgetStackLibraryChanged,
                this, &UnreadableEntriesNote::refresh);
    }
    refresh();
}

QString UnreadableEntriesNote::text() const {
    return m_note ? m_note->text() : QString();
}

void UnreadableEntriesNote::refresh() {
    // Without a manager the count is 0 and no text is composed. The casts match the %lld in the
    // formats.
    const qlonglong count = !m_profiles                      ? 0
                            : m_entries == Entries::profiles ? qlonglong(m_profiles->unreadableProfileCount())
                                                             : qlonglong(m_profiles->unreadableWidgetStackCount());
    QString shown;
    if (count > 0 && m_entries == Entries::profiles)
        shown = count == 1
                    ? SafeLocalizedFormat::format("%lld stored profile cannot be read. It is not listed, and the "
                                                  "settings file keeps it as it is.",
                                                  count)
                    : SafeLocalizedFormat::format("%lld stored profiles cannot be read. They are not listed, "
                                                  "and the settings file keeps them as they are.",
                                                  count);
    else if (count > 0)
        shown = count == 1 ? SafeLocalizedFormat::format("%lld stored stack cannot be read. It is not listed, and the "
                                                         "settings file keeps it as it is.",
                                                         count)
                           : SafeLocalizedFormat::format("%lld stored stacks cannot be read. They are not listed, "
                                                         "and the settings file keeps them as they are.",
                                                         count);
    // Compares wording, not counts. Going from 1 to 2 entries rebuilds the note; a signal that
    // leaves the count at 2 keeps the existing one.
    if (shown == text()) return;
    // Deleting the widget also takes it out of the layout. The pointer must be cleared with it, as
    // text() reads through it whenever it is set.
    delete m_note;
    m_note = nullptr;
    setVisible(!shown.isEmpty());
    if (shown.isEmpty()) return;
    m_note = new tunewell::SettingsNote(shown, QStringLiteral("exclamationmark.triangle"),
                                        tunewell::SettingsNote::NoteStyle::warning, this);
    layout()->addWidget(m_note);
}

} // namespace quayline
