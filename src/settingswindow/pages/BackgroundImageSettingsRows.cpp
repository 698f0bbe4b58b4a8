#include "settingswindow/pages/BackgroundImageSettingsRows.h"

#include "core/SharedFormatting.h"
#include "core/SymbolCatalog.h"
#include "kit/Dialogs.h"
#include "kit/PanelDestructiveColor.h"
#include "kit/WidgetTextStyle.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/pages/AppearanceBindings.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsSecondaryButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace quayline {

namespace {

// The scale slider moves without steps; this many positions make it smooth to the eye.
constexpr int imageScalePositions = 1100;

int opacityPosition(double opacity) {
    return int(std::lround(opacity / BackgroundImageSettingsRows::opacityStep));
}

int scalePosition(double scale) {
    using Rows = BackgroundImageSettingsRows;
    const double share = (scale - Rows::scaleMinimum) / (Rows::scaleMaximum - Rows::scaleMinimum);
    return int(std::lround(std::clamp(share, 0.0, 1.0) * imageScalePositions));
}

double scaleAt(int position) {
    using Rows = BackgroundImageSettingsRows;
    return Rows::scaleMinimum + (Rows::scaleMaximum - Rows::scaleMinimum) * position / double(imageScalePositions);
}

// The caption font, in the secondary text colour.
QLabel* imageValueLabel() {
    auto* label = new tunewell::SettingsTintedLabel(QString(), tunewell::SettingsTint::secondary);
    label->setTextFormat(Qt::PlainText);
    label->setFixedWidth(BackgroundImageSettingsRows::valueWidth);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFont(tunewell::settingsFont(label->font(), 10, QFont::Normal));
    return label;
}

// A slider 120 points wide with its value as text 8 points after it.
QWidget* imageSliderLine(QSlider* slider, QLabel* value) {
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    slider->setFixedWidth(BackgroundImageSettingsRows::sliderWidth);
    layout->addWidget(slider, 0, Qt::AlignVCenter);
    layout->addWidget(value, 0, Qt::AlignVCenter);
    return line;
}

void markImageRow(QWidget* row, const char* id) {
    if (id && *id) AppearanceBindings::mark(row, id);
}

} // namespace

BackgroundImageSettingsRows::BackgroundImageSettingsRows(AppearanceBindings& bindings, const Rows& rows,
                                                         QWidget* parent)
    : QWidget(parent)
    , m_path(*rows.path)
    , m_opacity(*rows.opacity)
    , m_scale(*rows.scale)
    , m_panelMessage(rows.panelMessage)
    , m_emptyDescription(rows.emptyDescription) {
    m_choose = new tunewell::SettingsSecondaryButton(tr("Choose...", "Settings control title"), [this] { choose(); });
    auto* clear = new QToolButton;
    clear->setAutoRaise(true);
    clear->setIcon(SymbolCatalog::icon(QStringLiteral("trash"), panelDestructiveColor(colorSchemeOf(palette()))));
    clear->setToolTip(tr("Remove Image", "Settings control title"));
    connect(clear, &QToolButton::clicked, this, [this] { SettingsStore::write(m_path, std::nullopt); });
    m_clear = clear;
    auto* chooseLine = new QWidget;
    auto* chooseLayout = new QHBoxLayout(chooseLine);
    chooseLayout->setContentsMargins(0, 0, 0, 0);
    chooseLayout->setSpacing(6);
    chooseLayout->addWidget(m_choose, 0, Qt::AlignVCenter);
    chooseLayout->addWidget(m_clear, 0, Qt::AlignVCenter);
    m_chooseRow = new tunewell::SettingsRow(rows.title, rows.emptyDescription, chooseLine);
    markImageRow(m_chooseRow, rows.chooseRowId);

    m_opacitySlider = new QSlider(Qt::Horizontal);
    m_opacitySlider->setRange(opacityPosition(opacityMinimum), opacityPosition(opacityMaximum));
    m_opacityValue = imageValueLabel();
    m_opacityRow = new tunewell::SettingsRow(tr("Image Opacity", "Settings control title"), std::nullopt,
                                             imageSliderLine(m_opacitySlider, m_opacityValue));
    markImageRow(m_opacityRow, rows.opacityRowId);
    connect(m_opacitySlider, &QSlider::valueChanged, this,
            [this](int position) { SettingsStore::write(m_opacity, position * opacityStep); });

    m_scaleSlider = new QSlider(Qt::Horizontal);
    m_scaleSlider->setRange(0, imageScalePositions);
    m_scaleValue = imageValueLabel();
    m_scaleRow = new tunewell::SettingsRow(tr("Image Scale", "Settings control title"), std::nullopt,
                                           imageSliderLine(m_scaleSlider, m_scaleValue));
    markImageRow(m_scaleRow, rows.scaleRowId);
    connect(m_scaleSlider, &QSlider::valueChanged, this,
            [this](int position) { SettingsStore::write(m_scale, scaleAt(position)); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_chooseRow);
    layout->addWidget(m_opacityRow);
    layout->addWidget(m_scaleRow);

    bindings.watch({&m_path, &m_opacity, &m_scale});
    bindings.onRefresh([this] { refresh(); });
    refresh();
}

QString BackgroundImageSettingsRows::opacityText() const {
    return m_opacityValue->text();
}

QString BackgroundImageSettingsRows::scaleText() const {
    return m_scaleValue->text();
}

void BackgroundImageSettingsRows::refresh() {
    const bool set = SettingsStore::read(m_path).has_value();
    m_chooseRow->setDescription(set ? tr("Custom image set", "Settings control description") : m_emptyDescription);
    m_clear->setVisible(set);
    m_opacityRow->setVisible(set);
    m_scaleRow->setVisible(set);
    // The sliders show the stored values; a value beyond a slider's range shows at its end.
    const double opacity = SettingsStore::read(m_opacity);
    const double scale = SettingsStore::read(m_scale);
    {
        const QSignalBlocker quiet(m_opacitySlider);
        m_opacitySlider->setValue(opacityPosition(opacity));
    }
    {
        const QSignalBlocker quiet(m_scaleSlider);
        m_scaleSlider->setValue(scalePosition(scale));
    }
    m_opacityValue->setText(formatPercent(opacity));
    m_scaleValue->setText(formatPercent(scale));
}

void BackgroundImageSettingsRows::choose() {
    Dialogs::openImageFile({.parent = this, .message = m_panelMessage}, this,
                           [this](const std::optional<QString>& chosen) {
                               if (chosen && !chosen->isEmpty()) SettingsStore::write(m_path, *chosen);
                           });
}

} // namespace quayline
