#include "settingswindow/pages/ShowDesktopWidgetOptions.h"

#include "kit/SymbolPickerButton.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "tunewell/SettingsRow.h"

#include <QCoreApplication>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace quayline {

namespace {
using generalSettingsRows::text;
} // namespace

ShowDesktopWidgetOptions::ShowDesktopWidgetOptions(WidgetBinding<WidgetInstance> instance, QWidget* parent)
    : QWidget(parent)
    , m_settings(std::move(instance)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    m_desktopIcon = new SymbolPickerButton(m_settings.shown().symbol);
    connect(m_desktopIcon, &SymbolPickerButton::symbolChanged, this, [this](const QString& symbol) {
        m_settings.update([&](ShowDesktopSettings& settings) { settings.symbol = symbol; });
        refresh();
    });
    m_desktopIconRow = new tunewell::SettingsRow(
        text("Desktop Icon", "Settings control title"),
        text("SF symbol for the Show Desktop widget", "Settings control description"), m_desktopIcon);
    column->addWidget(m_desktopIconRow);
    // No switch for hiding the dock: the dock steps aside whenever the window manager shows the desktop, so it
    // could change nothing. A stored choice is kept as it is.
    refresh();
}

void ShowDesktopWidgetOptions::refresh() {
    const ShowDesktopSettings shown = m_settings.shown();
    {
        const QSignalBlocker quiet(m_desktopIcon);
        m_desktopIcon->setSymbol(shown.symbol);
    }
}

} // namespace quayline
