/*
 * A settings row with a colour well bound to a colour key, in two forms. An optional key gets a
 * Reset button and a fallback colour for when nothing is stored; a plain key gets the well alone.
 * Picking writes to the store, and the refresh registered with the bindings sets the well from
 * what was stored.
 */
#include "settingswindow/pages/AppearanceColorRow.h"

#include "settings/store/SettingsStore.h"
#include "settingswindow/controls/SettingsColorWell.h"
#include "settingswindow/pages/AppearanceBindings.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace quayline {
namespace {

QWidget* wellLine(SettingsColorWell* well, QPushButton* reset) {
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->setAlignment(Qt::AlignVCenter);
    layout->addWidget(well);
    // Null for a key that can't be unset; the line then holds just the well.
    if (reset) layout->addWidget(reset);
    return line;
}

} // namespace

// The public constructors delegate here because the well and the button are needed twice: in the
// line given to the base class and in the members.
AppearanceColorRow::AppearanceColorRow(const QString& title, const QString& description, SettingsColorWell* well,
                                       QPushButton* reset, QWidget* parent)
    : tunewell::SettingsRow(title, description, wellLine(well, reset), parent)
    , m_well(well)
    , m_reset(reset) {}

AppearanceColorRow::AppearanceColorRow(AppearanceBindings& bindings,
                                       const SettingsKey<std::optional<CodableColor>>& key, Fallback fallback,
                                       const QString& title, const QString& description, QWidget* parent)
    //: Button that removes a custom colour
    : AppearanceColorRow(title, description, new SettingsColorWell(title), new QPushButton(tr("Reset")), parent) {
    connect(m_well, &SettingsColorWell::colorPicked, this,
            [&key](const QColor& color) { SettingsStore::write(key, storedColor(color)); });
    // Storing no value is what resets: the next refresh shows the fallback and hides the button.
    connect(m_reset, &QPushButton::clicked, this, [&key] { SettingsStore::write(key, std::nullopt); });
    bindings.watch({&key});
    bindings.onRefresh([this, &key, fallback = std::move(fallback)] {
        const std::optional<CodableColor> stored = SettingsStore::read(key);
        // The fallback is asked at each refresh and is given the row, so its answer may depend on
        // the row's state at that time.
        m_well->setColor(stored ? shownColor(*stored) : fallback(*this));
        m_reset->setVisible(stored.has_value());
    });
}

AppearanceColorRow::AppearanceColorRow(AppearanceBindings& bindings, const SettingsKey<CodableColor>& key,
                                       const QString& title, const QString& description, QWidget* parent)
    : AppearanceColorRow(title, description, new SettingsColorWell(title), nullptr, parent) {
    connect(m_well, &SettingsColorWell::colorPicked, this,
            [&key](const QColor& color) { SettingsStore::write(key, storedColor(color)); });
    bindings.watch({&key});
    bindings.onRefresh([this, &key] { m_well->setColor(shownColor(SettingsStore::read(key))); });
}

// Converts to RGB first, so a colour picked in another model such as HSV is stored by its red,
// green and blue. Alpha is dropped: pure red at half opacity is stored as 1, 0, 0, and
// shownColor() gives it back fully opaque.
CodableColor AppearanceColorRow::storedColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    const QColor& used = rgb.isValid() ? rgb : color;
    return {used.redF(), used.greenF(), used.blueF()};
}

QColor AppearanceColorRow::shownColor(const CodableColor& color) {
    return QColor::fromRgbF(float(color.red), float(color.green), float(color.blue), 1.0f);
}

} // namespace quayline
