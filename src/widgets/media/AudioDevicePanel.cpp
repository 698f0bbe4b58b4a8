/*
 * Lists the audio devices as clickable rows and writes the clicked one to the hardware as the
 * system default. A reload fills the device lists and the current devices, while a choice changes
 * only the current device of its direction. Both then rebuild the whole panel from those fields,
 * so rows are never updated in place. A click reaches its choice through the event loop, because
 * the rebuild discards the row that was clicked.
 */
#include "widgets/media/AudioDevicePanel.h"

#include "kit/DrawerActionRow.h"
#include "kit/DrawerSelectionCheckmark.h"
#include "kit/PanelSpacingMetrics.h"
#include "platform/AudioHardware.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"
#include "widgets/media/AudioDeviceServiceProtocol.h"

#include <QCoreApplication>
#include <QShowEvent>
#include <QVBoxLayout>

namespace quayline {

namespace {
namespace audio = platform::audio;
} // namespace

AudioDevicePanel::AudioDevicePanel(AudioDeviceServiceProtocol& audioService, platform::AudioHardware& hardware,
                                   std::function<void()> onDismiss, QWidget* parent)
    : QWidget(parent)
    , m_audioService(audioService)
    , m_hardware(hardware)
    , m_onDismiss(std::move(onDismiss)) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Nothing has been read yet, so this first panel has an empty output section and no input
    // section until it is shown.
    rebuild();
}

AudioDevicePanel::~AudioDevicePanel() = default;

void AudioDevicePanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as a window restored from its
    // minimized state; only a show made by the application reads the devices again.
    if (!event->spontaneous()) reload();
}

void AudioDevicePanel::reload() {
    m_outputDevices = m_audioService.devices(audio::outputScope);
    m_currentOutputDevice = m_audioService.defaultOutputDevice();
    m_inputDevices = m_audioService.devices(audio::inputScope);
    m_currentInputDevice = m_audioService.defaultInputDevice();
    // Comes after all four reads, so that rows and checks are drawn from the same pass.
    rebuild();
}

void AudioDevicePanel::chooseOutput(const AudioDevice& device) {
    // A failed write shows the chosen device until the panel reads the real default again.
    m_hardware.writeUInt32(audio::systemObject, {audio::defaultOutputDevice, audio::globalScope, audio::mainElement},
                           device.id);
    // Taken from the choice and not read back. The list is not read again either, so the check
    // appears only if the device's id is among the rows.
    m_currentOutputDevice = device;
    rebuild();
}

void AudioDevicePanel::chooseInput(const AudioDevice& device) {
    m_hardware.writeUInt32(audio::systemObject, {audio::defaultInputDevice, audio::globalScope, audio::mainElement},
                           device.id);
    m_currentInputDevice = device;
    rebuild();
}

// Builds one titled list and appends its rows to `rows`, which the caller must have emptied first.
// The pointers there are borrowed and hold only until the next rebuild.
QWidget* AudioDevicePanel::section(const QString& header, const std::vector<AudioDevice>& devices,
                                   const std::optional<AudioDevice>& current, bool isInput,
                                   std::vector<DrawerActionRow*>& rows) {
    PanelSpacingMetrics metrics;
    // Only the spacing follows the current metrics; the two flags below are fixed for this panel.
    metrics.spacing = PanelSpacingMetrics::current().spacing;
    metrics.isNativeMenu = false;
    metrics.reservesIconColumn = false;
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const AudioDevice& device : devices) {
        DrawerActionRow::Options options;
        options.panelTextStyle = DrawerActionRow::currentPanelTextStyle();
        options.iconSize = 22;
        // Only the id decides: two devices of one name are told apart.
        if (current && current->id == device.id) options.trailing = new DrawerSelectionCheckmark;
        // Deferred: the row is rebuilt (and deleted) by the choice it runs.
        auto choose = [this, device, isInput] {
            // The queued call carries its own copy of the device, as the row that started it may
            // be gone by then. With the panel as context object, Qt drops the call if the panel is
            // destroyed first.
            QMetaObject::invokeMethod(
                this,
                [this, device, isInput] {
                    if (isInput)
                        chooseInput(device);
                    else
                        chooseOutput(device);
                },
                Qt::QueuedConnection);
        };
        auto* row = new DrawerActionRow(device.name, device.symbolName(), metrics, std::move(choose), options);
        layout->addWidget(row);
        rows.push_back(row);
    }
    return new WidgetPanelSection(header, false, column);
}

void AudioDevicePanel::rebuild() {
    // These pointers lead into the panel about to be discarded, so they are dropped before
    // anything new is built.
    m_outputRows.clear();
    m_inputRows.clear();
    m_inputSection = nullptr;
    if (m_panel) {
        // Deletion waits for the event loop, so the old panel is taken out of the layout and
        // hidden now; otherwise it would show beside its replacement for a while.
        m_layout->removeWidget(m_panel);
        m_panel->hide();
        m_panel->deleteLater();
    }
    QList<QWidget*> sections;
    //: Audio output section header
    sections << section(QCoreApplication::translate("Quayline", "Output"), m_outputDevices, m_currentOutputDevice,
                        false, m_outputRows);
    // The output section stays even with no devices, but an empty input list gets no section, and
    // the null pointer left from above is what reports that.
    if (!m_inputDevices.empty()) {
        //: Audio input section header
        m_inputSection = section(QCoreApplication::translate("Quayline", "Input"), m_inputDevices,
                                 m_currentInputDevice, true, m_inputRows);
        sections << m_inputSection;
    }
    m_panel = new WidgetPanel(240, 360, std::nullopt, std::nullopt, sections, this);
    m_layout->addWidget(m_panel);
}

} // namespace quayline
