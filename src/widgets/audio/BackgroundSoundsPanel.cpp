/*
 * Builds the panel's widgets once and afterwards only moves values into them. A snapshot passes
 * through setSnapshot() to update(), which switches between the message and the controls and fills
 * the badge, labels, slider and tiles. User input goes the other way: clicks and drags run the
 * actions, which BackgroundSoundsLivePanel ties to the model, and the model's changed() signal
 * brings a new snapshot back. A click therefore alters no displayed value directly; only a dragged
 * volume is held here, in m_draft, until the drag ends.
 */
#include "widgets/audio/BackgroundSoundsPanel.h"

#include "core/ScaledFont.h"
#include "kit/DockAccentColor.h"
#include "kit/WidgetRestingGlyph.h"
#include "kit/WidgetSlider.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"
#include "widgets/framework/WidgetSymbol.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace quayline {

namespace {

QString text(const char* source) {
    return QCoreApplication::translate("BackgroundSoundsWidget", source);
}

// HexArgb keeps the alpha, which the translucent button background needs: red with alpha 128
// becomes "#80ff0000".
QString colourCss(const QColor& colour) {
    return colour.name(QColor::HexArgb);
}

} // namespace

// A fixed-size host for BackgroundSoundsBadge. Assigning the badge member does not repaint it, so
// update() has to be called on the widget afterwards.
class BackgroundSoundsPanel::Badge : public QWidget {
public:
    explicit Badge(QWidget* parent)
        : QWidget(parent) {
        setFixedSize(36, 36);
    }
    BackgroundSoundsBadge badge;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        badge.paint(painter, rect(), palette());
    }
};

BackgroundSoundsPanel::Tile::Tile(BackgroundSound sound, QWidget* parent)
    : QAbstractButton(parent)
    , m_sound(sound) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The small minimum lets the grid make a tile narrower than its text; paintEvent() then
    // shrinks and elides the title.
    setMinimumWidth(10);
    setText(backgroundSound::title(sound));
}

void BackgroundSoundsPanel::Tile::setSelected(bool selected) {
    if (selected == m_selected) return;
    m_selected = selected;
    // Requests a repaint of this tile, unlike the panel's own update(), which refills the child
    // widgets.
    QAbstractButton::update();
}

QSize BackgroundSoundsPanel::Tile::sizeHint() const {
    const QFontMetrics metrics(widgetFont(WidgetTextStyle::caption2, QFont::Medium));
    // The height adds up the offsets used in paintEvent(): 8 above, 18 for the symbol, a gap of 4,
    // one text line and 8 below, so a line height of 13 gives 51. Changing one place means
    // changing the other.
    return {std::max(10, metrics.horizontalAdvance(text()) + 8), 8 + 18 + 4 + metrics.height() + 8};
}

void BackgroundSoundsPanel::Tile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = dockAccentColor(palette());
    QColor fill = m_selected ? accent : palette().color(QPalette::WindowText);
    // An unselected tile uses the text colour at 5 %, so its background follows light and dark
    // palettes.
    if (!m_selected) fill.setAlphaF(0.05f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
    const QColor ink = m_selected ? QColor(Qt::white) : widgetForeground(palette(), WidgetForeground::primary);
    QPalette inked = palette();
    inked.setColor(QPalette::WindowText, ink);
    const QRectF symbol(0, 8, width(), 18);
    WidgetRestingGlyph{backgroundSound::symbolName(m_sound), 18, std::nullopt, ink}.paint(painter, symbol, inked);
    QFont font = widgetFont(WidgetTextStyle::caption2, QFont::Medium);
    const QRectF label(2, symbol.bottom() + 4, width() - 4, QFontMetricsF(font).height());
    const double advance = QFontMetricsF(font).horizontalAdvance(text());
    // With 80 available, a title 100 wide gets the factor 0.8. One 160 wide stops at 0.7, still
    // needs about 112, and is elided when drawn.
    if (advance > label.width()) font = scaledFont(font, std::max(0.7, label.width() / advance));
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(label, Qt::AlignCenter, QFontMetrics(font).elidedText(text(), Qt::ElideRight, int(label.width())));
}

BackgroundSoundsPanel::BackgroundSoundsPanel(BackgroundSoundsSnapshot snapshot, BackgroundSoundsActions actions,
                                             QWidget* parent)
    : QWidget(parent)
    , m_snapshot(std::move(snapshot))
    , m_actions(std::move(actions)) {
    // The message and the controls are both created here and stay for the panel's life; update()
    // only changes which of them is visible.
    m_unavailable = new QWidget;
    auto* emptyColumn = new QVBoxLayout(m_unavailable);
    emptyColumn->setSpacing(6);
    emptyColumn->setContentsMargins(0, 10, 0, 10);
    auto* emptyGlyph = new WidgetSymbolView(QStringLiteral("ear.trianglebadge.exclamationmark"), WidgetTextStyle::title,
                                            WidgetForeground::secondary);
    auto* emptyText = new QLabel(text("Background Sounds aren't available on this Mac."));
    emptyText->setFont(widgetFont(WidgetTextStyle::callout));
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setWordWrap(true);
    emptyText->setStyleSheet(
        QStringLiteral("color: %1").arg(colourCss(widgetForeground(palette(), WidgetForeground::secondary))));
    emptyColumn->addWidget(emptyGlyph, 0, Qt::AlignHCenter);
    emptyColumn->addWidget(emptyText);

    auto* statusContent = new QWidget;
    auto* column = new QVBoxLayout(statusContent);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    m_badge = new Badge(statusContent);
    row->addWidget(m_badge);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* heading = new QLabel(text("Background Sounds"));
    heading->setFont(widgetFont(WidgetTextStyle::headline, QFont::DemiBold));
    m_soundTitle = new QLabel;
    m_soundTitle->setFont(widgetFont(WidgetTextStyle::caption));
    m_soundTitle->setStyleSheet(
        QStringLiteral("color: %1").arg(colourCss(widgetForeground(palette(), WidgetForeground::secondary))));
    texts->addWidget(heading);
    texts->addWidget(m_soundTitle);
    row->addLayout(texts, 1);
    row->addSpacing(8);
    m_toggle = new QPushButton;
    m_toggle->setFlat(true);
    m_toggle->setFont(widgetFont(WidgetTextStyle::callout, QFont::DemiBold));
    connect(m_toggle, &QPushButton::clicked, this, [this] {
        // An action may be left unset; calling an empty std::function would throw.
        if (m_actions.toggle) m_actions.toggle();
    });
    row->addWidget(m_toggle);
    column->addLayout(row);

    auto* volume = new QHBoxLayout;
    volume->setSpacing(8);
    volume->addWidget(
        new WidgetSymbolView(QStringLiteral("speaker.fill"), WidgetTextStyle::caption2, WidgetForeground::secondary));
    WidgetSliderStyle style;
    style.fill = dockAccentColor(palette());
    style.trackThickness = 4;
    style.thumbSize = 14;
    style.crossExtent = 16;
    style.thumbStroke = QColor(0, 0, 0, 20);
    style.thumbShadowRadius = 1.5;
    style.thumbShadowY = 0.5;
    style.thumbGrowsWhileDragging = false;
    m_slider = new WidgetSlider(Qt::Horizontal, style);
    m_slider->setRange(0, 1);
    connect(m_slider, &WidgetSlider::valueChanged, this, [this](double value) {
        // Only a drag counts as the user's input. Without this test a value set by update() could
        // be written back to the system as if the user had chosen it.
        if (!m_slider->isDragging()) return;
        // The draft is stored before the action runs, because the action can come back through the
        // model's changed() signal into update() before it returns.
        m_draft = value;
        if (m_actions.setVolume) m_actions.setVolume(value);
    });
    connect(m_slider, &WidgetSlider::editingChanged, this, [this](bool editing) {
        // Only the end of a drag matters here: the draft is dropped, so that update() has the
        // snapshot's volume to show again.
        if (editing) return;
        m_draft.reset();
        update();
    });
    volume->addWidget(m_slider, 1);
    volume->addWidget(new WidgetSymbolView(QStringLiteral("speaker.wave.3.fill"), WidgetTextStyle::callout,
                                           WidgetForeground::secondary));
    column->addLayout(volume);
    m_status = new WidgetPanelSection(std::nullopt, false, statusContent);

    auto* gridContent = new QWidget;
    auto* grid = new QGridLayout(gridContent);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    // Tiles fill the rows from left to right, three to a row: index 5 lands in row 1, column 2.
    // m_tiles has nine slots, so the list of sounds must not grow beyond nine without enlarging
    // it.
    for (std::size_t i = 0; i < backgroundSound::all.size(); ++i) {
        const BackgroundSound sound = backgroundSound::all[i];
        auto* tile = new Tile(sound, gridContent);
        connect(tile, &QAbstractButton::clicked, this, [this, sound] {
            if (m_actions.select) m_actions.select(sound);
        });
        grid->addWidget(tile, int(i / 3), int(i % 3));
        m_tiles[i] = tile;
    }
    // Equal stretch shares spare width evenly among the columns, whatever the length of their
    // titles.
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    m_grid = new WidgetPanelSection(text("Sound"), false, gridContent);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new WidgetPanel(width, maximumWidth, std::nullopt, std::nullopt, {m_unavailable, m_status, m_grid}));
    // The first snapshot did not come through setSnapshot(), which would also skip an equal one
    // later, so the widgets get their initial values here.
    update();
}

BackgroundSoundsPanel::~BackgroundSoundsPanel() = default;

void BackgroundSoundsPanel::setSnapshot(BackgroundSoundsSnapshot snapshot) {
    if (snapshot == m_snapshot) return;
    m_snapshot = std::move(snapshot);
    update();
}

// Hides QWidget::update(): it copies the snapshot into the child widgets and can be repeated at
// will, since it depends only on the snapshot, the draft and the palette.
void BackgroundSoundsPanel::update() {
    const bool available = m_snapshot.isAvailable;
    m_unavailable->setVisible(!available);
    m_status->setVisible(available);
    m_grid->setVisible(available);
    // The hidden controls keep their previous values; they are filled again by the update that
    // makes them visible.
    if (!available) return;
    const bool on = m_snapshot.isEnabled;
    const QColor accent = dockAccentColor(palette());
    m_badge->badge = {m_snapshot.sound, on};
    m_badge->update();
    m_soundTitle->setText(m_snapshot.sound ? backgroundSound::title(*m_snapshot.sound) : QString());
    m_toggle->setText(on ? text("Turn Off") : text("Turn On"));
    QColor faint = palette().color(QPalette::WindowText);
    faint.setAlphaF(0.1f);
    // The button that turns the sounds on stands out in white on the accent colour; the one that
    // turns them off is primary text on a faint fill.
    m_toggle->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: %2; border-radius: 11px; padding: 5px 12px; }")
            .arg(colourCss(on ? widgetForeground(palette(), WidgetForeground::primary) : QColor(Qt::white)),
                 colourCss(on ? faint : accent)));
    // A slider being dragged is left alone, so a notice from the system cannot pull the thumb away
    // from the pointer.
    if (!m_slider->isDragging()) m_slider->setValue(m_draft.value_or(m_snapshot.volume));
    // Without a sound in the snapshot no tile is selected. While the sounds are off, the snapshot
    // puts the preferred sound first, so the marked tile can differ from the model's own sound.
    for (Tile* tile : m_tiles)
        tile->setSelected(m_snapshot.sound == tile->sound());
}

BackgroundSoundsLivePanel::BackgroundSoundsLivePanel(BackgroundSoundsModel& model,
                                                     std::optional<BackgroundSound> preferred, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_preferred(preferred) {
    // The panel stores these actions and may run them after the model is destroyed; the guarded
    // pointer is null by then and the click or drag has no effect.
    QPointer<BackgroundSoundsModel> guarded(&model);
    BackgroundSoundsActions actions{[guarded, preferred] {
                                        if (guarded) guarded->toggle(preferred);
                                    },
                                    [guarded](double value) {
                                        if (guarded) guarded->setVolume(value);
                                    },
                                    [guarded](BackgroundSound sound) {
                                        if (guarded) guarded->select(sound);
                                    }};
    m_panel = new BackgroundSoundsPanel(BackgroundSoundsSnapshot::of(&model, preferred), std::move(actions), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
    // The snapshot is built with the same preferred sound as the first one, so both follow the
    // same choice between the preferred and the selected sound.
    connect(&model, &BackgroundSoundsModel::changed, this, [this] {
        if (m_model) m_panel->setSnapshot(BackgroundSoundsSnapshot::of(m_model, m_preferred));
    });
}

// Differences found by refresh() reach the panel through changed(), so nothing is handed over
// here; if the values are the same, the panel is not touched.
void BackgroundSoundsLivePanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_model) m_model->refresh();
}

} // namespace quayline
