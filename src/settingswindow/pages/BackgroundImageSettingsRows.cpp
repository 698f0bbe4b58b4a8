/*
 * Lets the user pick, remove and adjust one background image through three rows: choose, opacity
 * and scale. The widget reaches its settings only through a set of getter and setter functions,
 * which come either from the caller or from settings keys wrapped by keyValues(). User actions
 * call the setters and do not touch the rows themselves; refresh() then reads the getters and
 * updates everything shown. With keys, the bindings trigger that refresh, while a caller who
 * supplies its own functions has to call it after a change.
 */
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

// Rounds to the nearest step because the division is rarely exact. With a step of 0.05, for
// example, 0.6 / 0.05 comes out just under 12, and plain truncation would put the slider at 11.
int opacityPosition(double opacity) {
    return int(std::lround(opacity / BackgroundImageSettingsRows::opacityStep));
}

// Maps the scale range linearly onto 0 to 1100: a scale halfway between the limits gives a share
// of 0.5 and position 550. The clamp keeps a stored value outside the limits at 0 or 1100.
int scalePosition(double scale) {
    using Rows = BackgroundImageSettingsRows;
    const double share = (scale - Rows::scaleMinimum) / (Rows::scaleMaximum - Rows::scaleMinimum);
    return int(std::lround(std::clamp(share, 0.0, 1.0) * imageScalePositions));
}

// The inverse of scalePosition() for values within the range. Position 0 gives the minimum, 275 a
// quarter of the way up, and 1100 the maximum. The arithmetic is in double throughout, so no
// position is lost to integer division.
double scaleAt(int position) {
    using Rows = BackgroundImageSettingsRows;
    return Rows::scaleMinimum + (Rows::scaleMaximum - Rows::scaleMinimum) * position / double(imageScalePositions);
}

// The caption font, in the secondary text colour.
QLabel* imageValueLabel() {
    auto* label = new tunewell::SettingsTintedLabel(QString(), tunewell::SettingsTint::secondary);
    label->setTextFormat(Qt::PlainText);
    // A fixed width keeps the slider in place while the text grows and shrinks, and right
    // alignment keeps its end steady.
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
    // The ids are optional: a null or empty one leaves the row without a search mark.
    if (id && *id) AppearanceBindings::mark(row, id);
}

} // namespace

// The lambdas capture references to the keys themselves and not to the Rows struct, so Rows may be
// a temporary. The three pointers must not be null, and the keys have to outlive the widget, since
// the setters and getters use them for as long as it exists.
BackgroundImageSettingsRows::Values BackgroundImageSettingsRows::keyValues(const Rows& rows) {
    const SettingsKey<std::optional<QString>>& path = *rows.path;
    const SettingsKey<double>& opacity = *rows.opacity;
    const SettingsKey<double>& scale = *rows.scale;
    return {[&path] { return SettingsStore::read(path); },
            [&path](const std::optional<QString>& value) { SettingsStore::write(path, value); },
            [&opacity] { return SettingsStore::read(opacity); },
            [&opacity](double value) { SettingsStore::write(opacity, value); },
            [&scale] { return SettingsStore::read(scale); },
            [&scale](double value) { SettingsStore::write(scale, value); }};
}

// Delegates to the other constructor, so the rows are complete before anything is registered with
// the bindings. From then on a change to any of the three keys, made here or elsewhere, leads to
// refresh().
BackgroundImageSettingsRows::BackgroundImageSettingsRows(AppearanceBindings& bindings, const Rows& rows,
                                                         QWidget* parent)
    : BackgroundImageSettingsRows(keyValues(rows), rows, parent) {
    bindings.watch({rows.path, rows.opacity, rows.scale});
    bindings.onRefresh([this] { refresh(); });
}

// Ignores the key pointers in Rows and takes only the texts and row ids from it, so they may be
// left null when this constructor is called directly.
BackgroundImageSettingsRows::BackgroundImageSettingsRows(Values values, const Rows& rows, QWidget* parent)
    : QWidget(parent)
    , m_values(std::move(values))
    , m_panelMessage(rows.panelMessage)
    , m_emptyDescription(rows.emptyDescription) {
    m_choose = new tunewell::SettingsSecondaryButton(tr("Choose...", "Settings control title"), [this] { choose(); });
    auto* clear = new QToolButton;
    clear->setAutoRaise(true);
    clear->setIcon(SymbolCatalog::icon(QStringLiteral("trash"), panelDestructiveColor(colorSchemeOf(palette()))));
    clear->setToolTip(tr("Remove Image", "Settings control title"));
    // Only clears the stored path. The button and the two slider rows disappear with the next
    // refresh(), and the stored opacity and scale are kept for the next image.
    connect(clear, &QToolButton::clicked, this, [this] { m_values.setPath(std::nullopt); });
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
    // QSlider works in whole numbers, so positions count opacity steps, and the value is the
    // position times the step.
    m_opacitySlider->setRange(opacityPosition(opacityMinimum), opacityPosition(opacityMaximum));
    m_opacityValue = imageValueLabel();
    m_opacityRow = new tunewell::SettingsRow(tr("Image Opacity", "Settings control title"), std::nullopt,
                                             imageSliderLine(m_opacitySlider, m_opacityValue));
    markImageRow(m_opacityRow, rows.opacityRowId);
    // Connected after setRange() on purpose. Raising the minimum above the slider's initial 0
    // moves its value and emits valueChanged, which would overwrite the stored opacity while the
    // page is being built.
    connect(m_opacitySlider, &QSlider::valueChanged, this,
            [this](int position) { m_values.setOpacity(position * opacityStep); });

    m_scaleSlider = new QSlider(Qt::Horizontal);
    m_scaleSlider->setRange(0, imageScalePositions);
    m_scaleValue = imageValueLabel();
    m_scaleRow = new tunewell::SettingsRow(tr("Image Scale", "Settings control title"), std::nullopt,
                                           imageSliderLine(m_scaleSlider, m_scaleValue));
    markImageRow(m_scaleRow, rows.scaleRowId);
    // Fires for every position during a drag, so the setting is written continuously and not just
    // on release.
    connect(m_scaleSlider, &QSlider::valueChanged, this,
            [this](int position) { m_values.setScale(scaleAt(position)); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_chooseRow);
    layout->addWidget(m_opacityRow);
    layout->addWidget(m_scaleRow);

    // Has to come last: refresh() uses all the rows, and by now they have parents. Calling
    // setVisible(true) on a widget without a parent would open it as a window of its own.
    refresh();
}

QString BackgroundImageSettingsRows::opacityText() const {
    return m_opacityValue->text();
}

QString BackgroundImageSettingsRows::scaleText() const {
    return m_scaleValue->text();
}

void BackgroundImageSettingsRows::refresh() {
    // Whether a path is stored decides the whole layout: without one, only the choose row with its
    // original description remains. The file itself is not checked.
    const bool set = m_values.path().has_value();
    m_chooseRow->setDescription(set ? tr("Custom image set", "Settings control description") : m_emptyDescription);
    m_clear->setVisible(set);
    m_opacityRow->setVisible(set);
    m_scaleRow->setVisible(set);
    // The sliders show the stored values; a value beyond a slider's range shows at its end.
    const double opacity = m_values.opacity();
    const double scale = m_values.scale();
    {
        // Setting the value would otherwise emit valueChanged and write the rounded position back.
        // A stored opacity between two steps, or beyond the slider's range, would then be altered
        // merely by being shown.
        const QSignalBlocker quiet(m_opacitySlider);
        m_opacitySlider->setValue(opacityPosition(opacity));
    }
    {
        const QSignalBlocker quiet(m_scaleSlider);
        m_scaleSlider->setValue(scalePosition(scale));
    }
    // The texts come from the stored values and not from the slider positions, so a value beyond
    // the range still reads as it is while the slider rests at its end.
    m_opacityValue->setText(formatPercent(opacity));
    m_scaleValue->setText(formatPercent(scale));
}

void BackgroundImageSettingsRows::choose() {
    Dialogs::openImageFile({.parent = this, .message = m_panelMessage}, this,
                           [this](const std::optional<QString>& chosen) {
                               // With no file chosen, or an empty path, nothing is written and the
                               // present image stays. Removing an image is left to the trash
                               // button.
                               if (chosen && !chosen->isEmpty()) m_values.setPath(*chosen);
                           });
}

} // namespace quayline
