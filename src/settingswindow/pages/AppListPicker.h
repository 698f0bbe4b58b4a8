#pragma once

#include "settingswindow/pages/SearchableAppPickerView.h"

#include <QPointer>
#include <QStringList>

#include <functional>

class QWidget;

namespace platform {
class Platform;
}

namespace quayline {

// The searchable app picker of a settings list of apps while it is shown, and its "Use Finder..." way out. The sheet
// belongs to the window, which outlives the list: it goes with the holder.
class AppListPicker {
public:
    explicit AppListPicker(QWidget& owner)
        : m_owner(owner) {}
    ~AppListPicker();
    AppListPicker(const AppListPicker&) = delete;
    AppListPicker& operator=(const AppListPicker&) = delete;

    SearchableAppPickerView* view() const { return m_view; }
    bool isShowing() const { return m_view != nullptr; }
    // Opens the sheet unless one shows. Its Cancel closes it; its "Use Finder..." runs `useFinder` below with
    // `onDesktopEntries`.
    void open(platform::Platform& platform, SearchableAppPickerView::Inputs inputs,
              std::function<void(const QStringList& paths)> onDesktopEntries);
    void close();
    // The sheet goes first; the panel of application entries, in the first application folder, answers on a later
    // turn, and only while the owner lives. Without a platform nothing opens.
    void useFinder(platform::Platform* platform, std::function<void(const QStringList& paths)> onDesktopEntries);

private:
    QWidget& m_owner;
    QPointer<SearchableAppPickerView> m_view;
};

} // namespace quayline
