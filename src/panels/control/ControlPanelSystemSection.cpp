/*
 * Builds a card of audio controls and keeps it in step with the volume controller and the user's
 * device picks. Volume runs in a loop: the slider and the mute button call the controller, and the
 * controller's change signals refresh both. The device lists are read in the constructor and drawn
 * by one shared row builder; a pick writes the system default, remembers the device, redraws the
 * rows and clears that list's flag, which closes its card. Resize events feed the height report,
 * which compares the present height with the last one measured while both lists were closed.
 */
#include "panels/control/ControlPanelSystemSection.h"

#include "kit/BooleanBinding.h"
#include "kit/DrawerActionRow.h"
#include "kit/DrawerSelectionCheckmark.h"
#include "kit/PanelSection.h"
#include "kit/PanelSymbol.h"
#include "kit/TailTruncatedLabel.h"
#include "kit/WidgetSlider.h"
#include "platform/AudioHardware.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsStore.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsDisclosure.h"
#include "widgets/media/AudioDeviceServiceProtocol.h"
#include "widgets/media/VolumeController.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

namespace audio = platform::audio;

// A plain button whose label is one symbol in the primary colour.
class SymbolButton : public QAbstractButton {
public:
    SymbolButton(QString symbol, QWidget* parent)
        : QAbstractButton(parent)
        , m_symbol(std::move(symbol)) {
        // The fixed 22 by 22 square keeps the slider or label beside it from shifting when the
        // symbol changes to a wider or narrower one.
        setFixedSize(int(ControlPanelSystemSection::symbolSide), int(ControlPanelSystemSection::symbolSide));
        setCursor(Qt::ArrowCursor);
        // A click takes no keyboard focus, so whichever widget has it keeps it.
        setFocusPolicy(Qt::NoFocus);
    }
    const QString& symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol) {
        // A volume change can leave the symbol as it was; an equal name returns here and costs no
        // repaint.
        if (symbol == m_symbol) return;
        m_symbol = symbol;
        setAccessibleName(symbol);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset of 2 on each side leaves an 18 by 18 box in the 22 by 22 button. While the
        // button is held down the colour is asked for at 0.6 instead of 1, which is the only
        // pressed feedback.
        PanelSymbol::paint(painter, m_symbol, QRectF(rect()).adjusted(2, 2, -2, -2),
                           tunewell::primaryColor(palette(), isDown() ? 0.6 : 1));
    }

private:
    QString m_symbol;
};

// The settings kit's card over a flag the section owns: a click on its header writes the flag, and the flag
// opens and closes the card.
tunewell::SettingsDisclosure* makeDisclosure(BooleanBinding& isExpanded, double cornerRadius, QWidget* summary,
                                             QWidget* content) {
    // The card starts in the flag's present state; the connections below carry only later changes.
    auto* card = new tunewell::SettingsDisclosure(isExpanded.value(), cornerRadius, summary, content);
    // The two connections tie card and flag both ways. The second is what lets code close a card
    // without touching it: the pick methods set the flag to false and the card follows.
    QObject::connect(card, &tunewell::SettingsDisclosure::expandedChanged, &isExpanded, &BooleanBinding::setValue);
    QObject::connect(&isExpanded, &BooleanBinding::valueChanged, card, &tunewell::SettingsDisclosure::setExpanded);
    return card;
}

WidgetSliderStyle volumeSliderStyle(const QPalette& palette) {
    WidgetSliderStyle style;
    style.fill = tunewell::primaryColor(palette, 0.8);
    style.trackThickness = 4;
    style.thumbSize = 14;
    style.crossExtent = std::nullopt;
    style.thumbStroke = tunewell::primaryColor(palette, 0.25);
    style.thumbShadowRadius = 2;
    style.thumbShadowY = 1;
    style.thumbGrowsWhileDragging = true;
    return style;
}

} // namespace

// The cards sit inside the panel, so their corners are 10 tighter than its own, but never under 6:
// a setting of 24 gives 14, while 12 would give 2 and so yields 6.
double ControlPanelSystemSection::disclosureCornerRadius() {
    return std::max(SettingsStore::read(SettingsKeys::panelCornerRadius()) - 10, 6.0);
}

// Both flags are children of the section and start false, so the lists open closed. The
// initialisers take the device lists and the current defaults before the body runs, because the
// body builds rows from them and decides from the input list whether there is an input card at
// all.
ControlPanelSystemSection::ControlPanelSystemSection(AudioDeviceServiceProtocol& audioService,
                                                     platform::AudioHardware& hardware,
                                                     VolumeController& volumeController,
                                                     std::function<void(double)> onExpansionHeightChange,
                                                     QWidget* parent)
    : QWidget(parent)
    , m_audioService(audioService)
    , m_hardware(hardware)
    , m_onExpansionHeightChange(std::move(onExpansionHeightChange))
    , m_volumeController(volumeController)
    , m_showAudioDevices(new BooleanBinding(false, this))
    , m_showInputDevices(new BooleanBinding(false, this))
    , m_audioDevices(audioService.devices(audio::outputScope))
    , m_currentAudioDevice(audioService.defaultOutputDevice())
    , m_inputDevices(audioService.devices(audio::inputScope))
    , m_currentInputDevice(audioService.defaultInputDevice())
    , m_spacingMetrics(PanelSection::defaultSpacingMetrics()) {
    const double cornerRadius = disclosureCornerRadius();
    auto* stack = new QWidget;
    auto* stackLayout = new QVBoxLayout(stack);
    stackLayout->setContentsMargins(0, 0, 0, 0);
    stackLayout->setSpacing(4);
    stackLayout->setAlignment(Qt::AlignHCenter);

    // Output: the mute button and the slider, over the output devices.
    auto* volumeRow = new QWidget;
    volumeRow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* volumeLayout = new QHBoxLayout(volumeRow);
    volumeLayout->setContentsMargins(0, 0, 0, 0);
    auto* mute = new SymbolButton(m_volumeController.volumeSymbolName(), volumeRow);
    m_muteButton = mute;
    connect(mute, &QAbstractButton::clicked, this, [this] { m_volumeController.toggleMute(); });
    m_volumeSlider = new WidgetSlider(Qt::Horizontal, volumeSliderStyle(palette()), volumeRow);
    m_volumeSlider->setRange(0, 1);
    // Set before the connection below, so showing the starting volume is not written back to the
    // controller.
    m_volumeSlider->setValue(double(m_volumeController.volume()));
    connect(m_volumeSlider, &WidgetSlider::valueChanged, this,
            [this](double value) { m_volumeController.setVolume(float(value)); });
    volumeLayout->addWidget(mute);
    volumeLayout->addWidget(m_volumeSlider, 1);
    // One handler serves both signals because muting can change the symbol while the volume stays
    // put. It reads the state afresh from the controller instead of relying on signal arguments.
    const auto followController = [this, mute] {
        mute->setSymbol(m_volumeController.volumeSymbolName());
        // The controller's own echo must not come back as a write.
        const QSignalBlocker quiet(m_volumeSlider);
        m_volumeSlider->setValue(double(m_volumeController.volume()));
    };
    connect(&m_volumeController, &VolumeController::volumeChanged, this, followController);
    connect(&m_volumeController, &VolumeController::isMutedChanged, this, followController);

    auto* outputRows = new QWidget;
    m_outputRowsLayout = new QVBoxLayout(outputRows);
    m_outputRowsLayout->setContentsMargins(0, 0, 0, 0);
    m_outputRowsLayout->setSpacing(0);
    // The list is passed as pointers to the section's own members, so the same builder serves
    // output and input and can run again after each pick.
    buildRows({&m_audioDevices, &m_currentAudioDevice, &m_outputRows, m_outputRowsLayout},
              [this](const AudioDevice& device) { pickOutputDevice(device); });
    // The card keeps this rows widget for good; a later pick refills the layout inside it, and the
    // card itself is not remade.
    m_outputDisclosure = makeDisclosure(*m_showAudioDevices, cornerRadius, volumeRow, outputRows);
    stackLayout->addWidget(m_outputDisclosure);

    // Input, only when the computer has an input device.
    if (!m_inputDevices.empty()) {
        auto* inputSummary = new QWidget;
        inputSummary->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto* inputLayout = new QHBoxLayout(inputSummary);
        inputLayout->setContentsMargins(0, 0, 0, 0);
        auto* microphone = new SymbolButton(QStringLiteral("mic.fill"), inputSummary);
        // This symbol is a picture, not a control. Letting the mouse through, here and on the
        // label, sends clicks to the summary beneath, so they act on the card's header instead of
        // ending at the button.
        microphone->setAttribute(Qt::WA_TransparentForMouseEvents);
        inputLayout->addWidget(microphone);
        // With no default input device the label falls back to the translated word "Input"; a
        // later pick replaces it with the device's name.
        m_inputLabel = new TailTruncatedLabel(
            m_currentInputDevice ? m_currentInputDevice->name
                                 : QCoreApplication::translate("ControlPanelSystemSection", "Input",
                                                               "Input device label"),
            inputSummary);
        m_inputLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        inputLayout->addWidget(m_inputLabel, 1);
        auto* inputRows = new QWidget;
        m_inputRowsLayout = new QVBoxLayout(inputRows);
        m_inputRowsLayout->setContentsMargins(0, 0, 0, 0);
        m_inputRowsLayout->setSpacing(0);
        buildRows({&m_inputDevices, &m_currentInputDevice, &m_inputRows, m_inputRowsLayout},
                  [this](const AudioDevice& device) { pickInputDevice(device); });
        m_inputDisclosure = makeDisclosure(*m_showInputDevices, cornerRadius, inputSummary, inputRows);
        stackLayout->addWidget(m_inputDisclosure);
    }

    m_section = new PanelSection(
        m_spacingMetrics,
        QCoreApplication::translate("ControlPanelSystemSection", "System", "System actions section header"),
        /*borderless*/ false, /*darkened*/ true, std::nullopt, nullptr, stack, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_section);
}

ControlPanelSystemSection::~ControlPanelSystemSection() = default;

void ControlPanelSystemSection::buildRows(const DeviceList& list,
                                          const std::function<void(const AudioDevice&)>& pick) {
    // Deletion waits for the event loop because a pick arrives from a row's own click. Deleting
    // that row at once would destroy the callback still running, along with the device it passed
    // by reference.
    for (DrawerActionRow* row : *list.rows)
        row->deleteLater();
    list.rows->clear();
    const PanelTextStyle textStyle = DrawerActionRow::currentPanelTextStyle();
    for (const AudioDevice& device : *list.devices) {
        DrawerActionRow::Options options;
        options.iconSize = symbolSide;
        options.iconScale = 1;
        options.panelTextStyle = textStyle;
        // Devices are matched by id, not by name. With no current device no row gets the
        // checkmark.
        if (*list.current && (*list.current)->id == device.id) {
            options.trailing = new DrawerSelectionCheckmark;
            // The object name is the marker that isChecked looks for; change the two together.
            options.trailing->setObjectName(QStringLiteral("selectionCheckmark"));
        }
        // The callback holds its own copies of the device and the pick function, since it runs
        // long after this call's arguments are gone.
        auto* row = new DrawerActionRow(device.name, m_audioService.transportSymbolName(device), m_spacingMetrics,
                                        [pick, device] { pick(device); }, options);
        list.layout->addWidget(row);
        list.rows->push_back(row);
    }
}

// A row without a trailing widget counts as unchecked.
bool ControlPanelSystemSection::isChecked(const DrawerActionRow& row) {
    return row.trailing() && row.trailing()->objectName() == QLatin1String("selectionCheckmark");
}

QString ControlPanelSystemSection::muteSymbolName() const {
    // The cast holds because the constructor puts nothing but a SymbolButton in this member;
    // another kind of button there would break it.
    return static_cast<const SymbolButton*>(m_muteButton)->symbol();
}

void ControlPanelSystemSection::pickOutputDevice(const AudioDevice& device) {
    // The system may refuse; the pick still shows until the section is made again.
    m_hardware.writeUInt32(audio::systemObject, {audio::defaultOutputDevice, audio::globalScope, audio::mainElement},
                           device.id);
    // The remembered device must change before the rows are built, as the builder reads it to
    // place the checkmark.
    m_currentAudioDevice = device;
    buildRows({&m_audioDevices, &m_currentAudioDevice, &m_outputRows, m_outputRowsLayout},
              [this](const AudioDevice& picked) { pickOutputDevice(picked); });
    // Clearing the flag closes the card through the connection made in makeDisclosure.
    m_showAudioDevices->setValue(false);
}

void ControlPanelSystemSection::pickInputDevice(const AudioDevice& device) {
    m_hardware.writeUInt32(audio::systemObject, {audio::defaultInputDevice, audio::globalScope, audio::mainElement},
                           device.id);
    m_currentInputDevice = device;
    // Without an input device at creation there is neither layout nor label, so both are checked;
    // the system default is still written and the device remembered.
    if (m_inputRowsLayout)
        buildRows({&m_inputDevices, &m_currentInputDevice, &m_inputRows, m_inputRowsLayout},
                  [this](const AudioDevice& picked) { pickInputDevice(picked); });
    // The member is declared as a plain label, but the constructor stores only a
    // TailTruncatedLabel in it, which the cast relies on. The name is still readable here because
    // the old rows are deleted later, not in buildRows.
    if (m_inputLabel) static_cast<TailTruncatedLabel*>(m_inputLabel)->setFullText(device.name);
    m_showInputDevices->setValue(false);
}

void ControlPanelSystemSection::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Width changes alone are not reported, as the panel is told only about height.
    if (event->size().height() != event->oldSize().height()) reportHeight(event->size().height());
}

void ControlPanelSystemSection::reportHeight(int height) {
    // A height of zero says nothing about the content and must not become the collapsed baseline.
    if (height <= 0) return;
    // A list still closing is not yet at its collapsed height.
    const auto moving = [](const tunewell::SettingsDisclosure* card) { return card && card->isContentMoving(); };
    // Both lists share one baseline, so either being open or in motion counts as open. The flag
    // turns false as soon as closing starts, so the motion check keeps heights from mid-animation
    // out of the baseline.
    const bool isOpen = m_showAudioDevices->value() || m_showInputDevices->value() || moving(m_outputDisclosure) ||
                        moving(m_inputDisclosure);
    if (!isOpen) {
        m_collapsedHeight = height;
        if (m_onExpansionHeightChange) m_onExpansionHeightChange(0);
        return;
    }
    // Until a collapsed height has been seen there is nothing to compare with, so nothing is
    // reported. With a baseline of 100, a height of 250 reports 150, whether one list or both make
    // up the difference; a height under the baseline reports 0.
    if (m_collapsedHeight > 0 && m_onExpansionHeightChange)
        m_onExpansionHeightChange(std::max(double(height) - m_collapsedHeight, 0.0));
}

} // namespace quayline
