#include "settingswindow/pages/BackgroundImageSettingsRows.h"

#include "kit/Dialogs.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/pages/AppearanceBindings.h"
#include "tunewell/SettingsRow.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace quayline {

BackgroundImageSettingsRows::BackgroundImageSettingsRows(AppearanceBindings& bindings, const Rows& rows,
                                                         QWidget* parent)
    : QWidget(parent)
    , m_path(*rows.path)
    , m_panelMessage(rows.panelMessage)
    , m_choose(new QPushButton(tr("Choose...", "Button that opens an image panel"))) {
    m_chooseRow = new tunewell::SettingsRow(rows.title, rows.emptyDescription, m_choose);
    AppearanceBindings::mark(m_chooseRow, rows.chooseRowId);
    connect(m_choose, &QPushButton::clicked, this, &BackgroundImageSettingsRows::choose);
    tunewell::SettingsCGFloatSlider* opacity =
        bindings.slider(*rows.opacity, rows.opacityRowId, tr("Image Opacity", "Settings control title"), QString(),
                        {0.05, 1.0, 0.05}, "%.2f");
    tunewell::SettingsCGFloatSlider* scale =
        bindings.slider(*rows.scale, rows.scaleRowId, tr("Image Scale", "Settings control title"), QString(),
                        {0.25, 3.0, 0.05}, "%.2f\u00d7");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_chooseRow);
    layout->addWidget(opacity);
    layout->addWidget(scale);

    const SettingsKey<std::optional<QString>>& path = m_path;
    const QString empty = rows.emptyDescription;
    bindings.watch({&path});
    bindings.onRefresh([this, &path, empty, opacity, scale] {
        const bool set = SettingsStore::read(path).has_value();
        m_chooseRow->setDescription(set ? tr("Custom image set", "Background image row description") : empty);
        opacity->setVisible(set);
        scale->setVisible(set);
    });
}

void BackgroundImageSettingsRows::choose() {
    QPointer<BackgroundImageSettingsRows> self(this);
    const std::optional<QString> chosen = Dialogs::chooseImageFile({.parent = this, .message = m_panelMessage});
    if (self && chosen && !chosen->isEmpty()) SettingsStore::write(m_path, *chosen);
}

} // namespace quayline
