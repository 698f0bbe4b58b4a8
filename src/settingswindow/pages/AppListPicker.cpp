#include "settingswindow/pages/AppListPicker.h"

#include "kit/Dialogs.h"
#include "platform/DesktopEntries.h"
#include "platform/Platform.h"

#include <QCoreApplication>

namespace quayline {

AppListPicker::~AppListPicker() {
    delete m_view.data();
}

void AppListPicker::open(platform::Platform& platform, SearchableAppPickerView::Inputs inputs,
                         std::function<void(const QStringList& paths)> onDesktopEntries) {
    if (m_view) return;
    inputs.onCancel = [this] { close(); };
    inputs.onUseFinder = [this, &platform, onDesktopEntries = std::move(onDesktopEntries)] {
        useFinder(&platform, onDesktopEntries);
    };
    m_view = new SearchableAppPickerView(platform, std::move(inputs), &m_owner);
    m_view->open();
}

void AppListPicker::close() {
    SearchableAppPickerView* view = m_view;
    if (!view) return;
    m_view = nullptr;
    // Cancel and the add button close the sheet from inside its own handlers.
    view->dismiss();
    view->deleteLater();
}

void AppListPicker::useFinder(platform::Platform* platform,
                              std::function<void(const QStringList& paths)> onDesktopEntries) {
    close();
    if (!platform) return;
    const QStringList folders = platform->desktopEntries().applicationFolders();
    Dialogs::chooseDesktopEntries(
        {.parent = &m_owner,
         .message = QCoreApplication::translate("Quayline", "Select Applications",
                                                "Open panel message for adding applications"),
         .directory = folders.value(0)},
        &m_owner, std::move(onDesktopEntries));
}

} // namespace quayline
