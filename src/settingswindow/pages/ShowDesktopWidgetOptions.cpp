#include "settingswindow/pages/ShowDesktopWidgetOptions.h"

#include "kit/SymbolPickerButton.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsToggle.h"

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

    m_hidesDock = builtInSettingsToggle(
        this, m_settings, "Hide Dock While Showing Desktop",
        "Slide the dock away with the windows when this widget shows the desktop, and bring it back when they return.",
        &ShowDesktopSettings::hidesDock);
    column->addWidget(m_hidesDock);
    refresh();
}

void ShowDesktopWidgetOptions::refresh() {
    const ShowDesktopSettings shown = m_settings.shown();
    {
        const QSignalBlocker quiet(m_desktopIcon);
        m_desktopIcon->setSymbol(shown.symbol);
    }
    m_hidesDock->setChecked(shown.hidesDock);
}

} // namespace quayline
