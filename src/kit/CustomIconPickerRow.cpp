/*
 * Keeps a title row with two buttons and an indented scale slider in step with the configured
 * path, the file on disk and the stored scales. Each of these inputs leads to refresh(), which
 * works out the description, the Reset button and the slider afresh. A choice runs the other way:
 * choose() calls the injected chooser, take() sorts its answer, and an accepted path goes to the
 * owner without being stored here, so the row changes once the owner calls
 * setConfiguredIconPath().
 */
#include "kit/CustomIconPickerRow.h"

#include "settings/store/DockStyleKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/SettingsUpdates.h"
#include "tunewell/SettingsCGFloatSlider.h"
#include "tunewell/SettingsNote.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "tunewell/SettingsViewMarks.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace quayline {

namespace {

constexpr int sliderIndent = 24;

// A path without an entry in the stored map counts as scale 1.0, so a newly chosen icon starts
// there unless the same path was scaled before.
double scaleOf(const QString& path) {
    const auto scales = SettingsStore::read(SettingsKeys::customIconScales());
    const auto entry = scales.find(path);
    return entry == scales.end() ? 1.0 : entry->second;
}

} // namespace

CustomIconPickerRow::CustomIconPickerRow(Options options, std::function<void(const QString&)> onChoose,
                                         std::function<void()> onReset, IconChooser chooser, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_onChoose(std::move(onChoose))
    , m_onReset(std::move(onReset))
    , m_chooser(std::move(chooser)) {
    //: Settings control title
    m_choose =
        new tunewell::SettingsSecondaryButton(QCoreApplication::translate("Quayline", "Choose"), [this] { choose(); });
    //: Settings control title
    m_reset = new tunewell::SettingsSecondaryButton(QCoreApplication::translate("Quayline", "Reset"), [this] {
        if (m_onReset) m_onReset();
    });
    auto* buttons = new QWidget;
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(6);
    buttonRow->addWidget(m_choose);
    buttonRow->addWidget(m_reset);
    m_row = new tunewell::SettingsRow(m_options.title, std::nullopt, buttons);

    //: Custom icon scale slider title
    m_slider = new tunewell::SettingsCGFloatSlider(QCoreApplication::translate("Quayline", "Custom Icon Scale"),
                                                   m_options.scaleDescription, {0.5, 1.5, 0.05},
                                                   QStringLiteral("%.2f×"), true, false, 1.0);
    if (m_options.scaleSearchTargetID) {
        tunewell::settingsSearchTarget(m_slider, *m_options.scaleSearchTargetID);
        tunewell::settingsNewBadge(m_slider, *m_options.scaleSearchTargetID);
    }
    // The path is read when the slider moves, not when the row is built, so a scale goes to the
    // icon configured at that moment; with none configured the value is dropped.
    connect(m_slider, &tunewell::SettingsCGFloatSlider::valueChanged, this, [this](double scale) {
        if (m_options.configuredIconPath) CustomIconManager::setIconScale(*m_options.configuredIconPath, scale);
    });
    m_indentedSlider = tunewell::settingsIndent(m_slider, sliderIndent);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_row);
    layout->addWidget(m_indentedSlider);

    // A scale may be written on any thread: the change is queued to the row's.
    auto scales = SettingsStore::updates(SettingsKeys::customIconScales(), false);
    scales->onValue(this, [this](const auto&) { refresh(); });
    // Held as a member so that the sequence lives as long as the row that listens to it.
    m_scales = std::move(scales);
    // Comes last because refresh() uses the row, both buttons and the slider, which must exist by
    // then.
    refresh();
}

// Defined here because the header only forward-declares SettingsUpdateSequence, and the unique_ptr
// needs the complete type to delete it.
CustomIconPickerRow::~CustomIconPickerRow() = default;

void CustomIconPickerRow::setConfiguredIconPath(const std::optional<QString>& path) {
    // An equal path is ignored, so a file that vanished under the same path is picked up by
    // event() or a direct refresh() instead.
    if (m_options.configuredIconPath == path) return;
    m_options.configuredIconPath = path;
    refresh();
}

std::optional<QString> CustomIconPickerRow::description() const {
    return m_row->description();
}

std::optional<QString> CustomIconPickerRow::errorMessage() const {
    if (!m_error) return std::nullopt;
    return m_error->text();
}

bool CustomIconPickerRow::showsScaleSlider() const {
    // Tests the row's own hide flag rather than isVisible(), so the answer also holds while the
    // window is not on screen.
    return !m_indentedSlider->isHidden();
}

void CustomIconPickerRow::refresh() {
    const std::optional<QString>& path = m_options.configuredIconPath;
    const bool exists = path && CustomIconManager::iconFileExists(*path);
    //: Settings control description
    if (path && exists)
        m_row->setDescription(QCoreApplication::translate("Quayline", "Custom icon set"));
    else if (path)
        //: Settings control description
        m_row->setDescription(
            QCoreApplication::translate("Quayline", "Custom icon file missing. Choose a new image or reset it."));
    else
        m_row->setDescription(m_options.unsetDescription);
    m_reset->setHidden(!path);
    // A configured path whose file is missing keeps Reset but loses the slider; without a path
    // both are hidden.
    m_indentedSlider->setHidden(!(m_options.showsScaleSlider && exists));
    // Set even while the slider is hidden, so it already has the right value when the file turns
    // up again.
    if (path) m_slider->setValue(scaleOf(*path));
}

bool CustomIconPickerRow::event(QEvent* event) {
    // The file may have gone while the settings were out of sight.
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) refresh();
    return QWidget::event(event);
}

void CustomIconPickerRow::choose() {
    if (!m_chooser) return;
    // The answer may come after the row is gone; the guarded pointer then turns it into nothing.
    const QPointer<CustomIconPickerRow> alive(this);
    m_chooser(this, [alive](const IconChoice& choice) {
        if (alive) alive->take(choice);
    });
}

void CustomIconPickerRow::take(const IconChoice& choice) {
    // Tested before the path, so an answer that carries a problem never reaches the owner.
    if (choice.problem) {
        const QString message = CustomIconManager::problemMessage(*choice.problem);
        // The old note goes first, which also takes it out of the layout: at most one message is
        // shown, however many files are refused in a row.
        delete m_error;
        m_error = new tunewell::SettingsNote(message, QStringLiteral("exclamationmark.triangle.fill"),
                                             tunewell::SettingsNote::NoteStyle::warning);
        // Index 1 lies between the title row at 0 and the slider. The cast relies on the
        // constructor having installed a QVBoxLayout.
        static_cast<QVBoxLayout*>(layout())->insertWidget(1, m_error);
        return;
    }
    // Cancelled: everything stays as it is.
    if (!choice.path) return;
    // Cleared before the owner is told, so errorMessage() is already empty if the owner calls back
    // into the row.
    delete m_error;
    m_error = nullptr;
    if (m_onChoose) m_onChoose(*choice.path);
}

} // namespace quayline
