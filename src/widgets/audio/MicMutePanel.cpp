/*
 * Builds one column for the case without a device and one for the device, both only once, and from
 * then on changes nothing but their texts, colours and visibility. The constructor ends with
 * update(), which draws from m_snapshot and m_draft, and setSnapshot() stores a new snapshot and
 * runs the same pass. Clicks and drags leave through the callbacks in m_actions and do not touch
 * the snapshot, so a new mute state shows only once the caller hands in a snapshot that has it.
 */
#include "widgets/audio/MicMutePanel.h"

#include "core/SharedFormatting.h"
#include "core/SymbolCatalog.h"
#include "kit/DockAccentColor.h"
#include "kit/WidgetRestingGlyph.h"
#include "kit/WidgetSlider.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/audio/MediaLevelBars.h"
#include "widgets/audio/MicMuteView.h"
#include "widgets/framework/WidgetPanel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace quayline {

namespace {

const QColor red(255, 59, 48);
const QColor green(52, 199, 89);

// Uses the translation context of the widget and its face, so that a word such as "Muted" has one
// translation in all of them.
QString text(const char* source) {
    return QCoreApplication::translate("MicMuteWidget", source);
}

} // namespace

// Hosts MicBadge in a layout. `muted` is a plain field, so setting it changes nothing on screen
// until the badge's own update() asks for a repaint.
class MicMutePanel::Badge : public QWidget {
public:
    explicit Badge(QWidget* parent)
        : QWidget(parent) {
        setFixedSize(38, 38);
    }
    bool muted = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        MicBadge{muted, 38}.paint(painter, rect(), palette());
    }
};

// Draws the level as 16 bars along a strip 8 high that takes the free width of its row. As with
// the badge, a new `level` needs a repaint request after it.
class MicMutePanel::Bars : public QWidget {
public:
    explicit Bars(QWidget* parent)
        : QWidget(parent) {
        setFixedHeight(8);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    double level = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        MediaLevelBars{level, 16, green, Qt::Horizontal}.paint(painter, rect(), palette());
    }
};

// Widgets made here without a parent get one when their layout is installed on or added to a
// widget's layout, so the member pointers only refer to children and must not be deleted by hand.
MicMutePanel::MicMutePanel(MicMuteSnapshot snapshot, MicMuteActions actions, QWidget* parent)
    : QWidget(parent)
    , m_snapshot(std::move(snapshot))
    , m_actions(std::move(actions)) {
    m_empty = new QWidget;
    auto* emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setSpacing(6);
    emptyColumn->setContentsMargins(0, 10, 0, 10);
    auto* emptyGlyph =
        new WidgetSymbolView(QStringLiteral("mic.slash"), WidgetTextStyle::title, WidgetForeground::secondary);
    auto* emptyTitle = new QLabel(text("No Microphone"));
    emptyTitle->setFont(widgetFont(WidgetTextStyle::headline, QFont::DemiBold));
    auto* emptyHint = new QLabel(text("Connect a microphone to control it here."));
    emptyHint->setFont(widgetFont(WidgetTextStyle::caption));
    emptyHint->setWordWrap(true);
    emptyHint->setAlignment(Qt::AlignHCenter);
    // The casts give the braced list a single element type; a label and a symbol view would not be
    // deduced to a common pointer.
    for (QWidget* part : {static_cast<QWidget*>(emptyGlyph), static_cast<QWidget*>(emptyTitle)})
        emptyColumn->addWidget(part, 0, Qt::AlignHCenter);
    // A wrapped label placed by alignment gets the height of one line at its narrowest width and loses its second
    // line: it spans the column and centres its own lines.
    emptyColumn->addWidget(emptyHint);

    m_device = new QWidget;
    auto* column = new QVBoxLayout(m_device);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    m_badge = new Badge(m_device);
    header->addWidget(m_badge);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    m_name = new QLabel;
    m_name->setFont(widgetFont(WidgetTextStyle::headline, QFont::DemiBold));
    m_name->setWordWrap(true);
    m_status = new QLabel;
    m_status->setFont(widgetFont(WidgetTextStyle::caption, QFont::Medium));
    texts->addWidget(m_name);
    texts->addWidget(m_status);
    header->addLayout(texts, 1);
    m_mute = new QPushButton;
    m_mute->setFlat(true);
    m_mute->setFont(widgetFont(WidgetTextStyle::callout, QFont::DemiBold));
    // Calling an empty std::function throws, so the test lets a caller leave an action out. The
    // button text does not change here; it follows the next snapshot.
    connect(m_mute, &QPushButton::clicked, this, [this] {
        if (m_actions.toggle) m_actions.toggle();
    });
    header->addWidget(m_mute);
    column->addLayout(header);

    m_levelRow = new QWidget;
    auto* level = new QHBoxLayout(m_levelRow);
    level->setContentsMargins(0, 0, 0, 0);
    level->setSpacing(8);
    m_access = new QPushButton;
    m_access->setFlat(true);
    m_access->setFont(widgetFont(WidgetTextStyle::caption, QFont::Medium));
    connect(m_access, &QPushButton::clicked, this, [this] {
        if (m_actions.requestAccess) m_actions.requestAccess();
    });
    m_bars = new Bars(m_levelRow);
    m_waveform =
        new WidgetSymbolView(QStringLiteral("waveform"), WidgetTextStyle::caption, WidgetForeground::secondary);
    level->addWidget(m_waveform);
    // The button and the bars both have stretch 1, but update() shows only one of them at a time,
    // and that one gets the whole remaining width.
    level->addWidget(m_access, 1);
    level->addWidget(m_bars, 1);
    column->addWidget(m_levelRow);

    m_volumeRow = new QWidget;
    auto* volume = new QHBoxLayout(m_volumeRow);
    volume->setContentsMargins(0, 0, 0, 0);
    volume->setSpacing(8);
    volume->addWidget(
        new WidgetSymbolView(QStringLiteral("mic"), WidgetTextStyle::caption, WidgetForeground::secondary));
    WidgetSliderStyle style;
    style.fill = dockAccentColor(palette());
    style.trackThickness = 4;
    style.thumbSize = 14;
    style.crossExtent = 16;
    style.thumbStroke = QColor(0, 0, 0, 20);
    style.thumbShadowRadius = 1.5;
    style.thumbShadowY = 0.5;
    m_slider = new WidgetSlider(Qt::Horizontal, style);
    // The volume is a fraction from 0 to 1 here and in setVolume; only the label turns it into a
    // percentage.
    m_slider->setRange(0, 1);
    // Only a drag by the user is passed on. Without this test a value set by update() could come
    // back as a request to change the volume.
    connect(m_slider, &WidgetSlider::valueChanged, this, [this](double value) {
        if (!m_slider->isDragging()) return;
        // Stored before the action runs, so if setVolume leads straight back into setSnapshot(),
        // that pass already shows the dragged value.
        m_draft = value;
        if (m_actions.setVolume) m_actions.setVolume(value);
        update();
    });
    // The end of a drag drops the draft, and the row follows the volume in the snapshot again.
    connect(m_slider, &WidgetSlider::editingChanged, this, [this](bool editing) {
        if (editing) return;
        m_draft.reset();
        update();
    });
    volume->addWidget(m_slider, 1);
    m_percent = new QLabel;
    // A fixed width keeps the slider from changing its length when the text grows, as from one
    // digit to three.
    m_percent->setFixedWidth(36);
    m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont digits = widgetFont(WidgetTextStyle::caption);
    digits.setStyleHint(QFont::Monospace);
    m_percent->setFont(digits);
    volume->addWidget(m_percent);
    column->addWidget(m_volumeRow);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new WidgetPanel(width, maximumWidth, std::nullopt, std::nullopt, {m_empty, m_device}));
    update();
}

MicMutePanel::~MicMutePanel() = default;

void MicMutePanel::setSnapshot(MicMuteSnapshot snapshot) {
    // An equal snapshot is dropped, so repeated deliveries do not set every text and style sheet
    // again.
    if (snapshot == m_snapshot) return;
    m_snapshot = std::move(snapshot);
    update();
}

// Hides QWidget::update(): inside this class a plain update() refreshes the children from the
// state and is not a repaint request. Without a device it returns early, and the hidden column
// keeps its last values until a device is back.
void MicMutePanel::update() {
    const bool has = m_snapshot.hasDevice;
    m_empty->setVisible(!has);
    m_device->setVisible(has);
    if (!has) return;
    const QColor accent = dockAccentColor(palette());
    m_badge->muted = m_snapshot.isMuted;
    m_badge->update();
    m_name->setText(m_snapshot.deviceName);
    m_status->setText(m_snapshot.isMuted ? text("Muted") : text("Live"));
    // The secondary colour is written with its alpha, which name() without a format would drop;
    // red is opaque and does not need it.
    m_status->setStyleSheet(
        m_snapshot.isMuted ? QStringLiteral("color: %1").arg(red.name())
                           : QStringLiteral("color: %1")
                                 .arg(widgetForeground(palette(), WidgetForeground::secondary).name(QColor::HexArgb)));
    m_mute->setVisible(m_snapshot.canToggle);
    m_mute->setText(m_snapshot.isMuted ? text("Unmute") : text("Mute"));
    // The colour belongs to what a click will do: red while the button would mute, the accent
    // while it would unmute.
    m_mute->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: %1; border-radius: 11px; padding: 5px 12px; }")
            .arg((m_snapshot.isMuted ? accent : red).name()));
    // 3 shows the waveform and the bars; any other value shows the button in their place. 0 offers
    // to show the level, and the remaining values share the lock and the longer text.
    const int permission = m_snapshot.permission;
    m_bars->setVisible(permission == 3);
    m_waveform->setVisible(permission == 3);
    m_access->setVisible(permission != 3);
    if (permission == 3) {
        // Muted wins over a measured level: a level of 0.6 is drawn as 0 while muted. A missing
        // level is drawn as 0 too.
        static_cast<Bars*>(m_bars)->level = m_snapshot.isMuted ? 0.0 : m_snapshot.level.value_or(0.0);
        m_bars->update();
    } else if (permission == 0) {
        m_access->setText(text("Show Input Level"));
        m_access->setIcon(SymbolCatalog::icon(QStringLiteral("waveform"), accent));
        m_access->setStyleSheet(QStringLiteral("color: %1").arg(accent.name()));
    } else {
        m_access->setText(text("Allow microphone access to see the input level"));
        m_access->setIcon(
            SymbolCatalog::icon(QStringLiteral("lock"), widgetForeground(palette(), WidgetForeground::secondary)));
        m_access->setStyleSheet(
            QStringLiteral("color: %1; text-align: left")
                .arg(widgetForeground(palette(), WidgetForeground::secondary).name(QColor::HexArgb)));
    }
    // This asks whether a volume is present, not whether it is above zero, so a volume of 0.0
    // keeps its row. It also makes the dereference below valid.
    const bool volumeShown = m_snapshot.canSetVolume && m_snapshot.inputVolume;
    m_volumeRow->setVisible(volumeShown);
    if (volumeShown) {
        // With a draft of 0.7 and a snapshot still at 0.4, the label shows the percentage for 0.7.
        const double shown = m_draft.value_or(*m_snapshot.inputVolume);
        // During a drag the slider already holds the user's value, and setting it from here would
        // work against the pointer.
        if (!m_slider->isDragging()) m_slider->setValue(shown);
        m_percent->setText(formatPercent(shown));
    }
}

} // namespace quayline
