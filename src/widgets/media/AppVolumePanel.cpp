/*
 * Builds the mixer's widgets from a snapshot and turns clicks and slider moves into calls of the
 * given actions. A change in the set of rows replaces the whole panel through build(), while a
 * change of values alone goes through refresh(), which writes into the widgets that exist;
 * setSnapshot() picks between the two. A slider move is stored as a draft, handed to the action
 * and then shown, and shownValue() lets the draft win over the snapshot until the drag ends.
 * Signal handlers hold a row's key and look the row up when they run, because the snapshot may
 * have been replaced since they were connected.
 */
#include "widgets/media/AppVolumePanel.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SharedFormatting.h"
#include "kit/DockAccentColor.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"
#include "widgets/media/AppVolumeIcon.h"
#include "widgets/media/AppVolumeView.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace quayline {

namespace {

// A volume below this counts as silent here: an app at 0.004 shows as muted, one at 0.01 does not.
constexpr double unity = AppVolumeSnapshot::unityTolerance;

QString tr(const char* text) {
    return QCoreApplication::translate("AppVolumePanel", text);
}

// A fixed-size box drawn by a function: symbols, icons and the playing dot.
class PaintedBox : public QWidget {
public:
    // `draw` must hold a callable, as an empty std::function throws when called. It runs at each
    // paint, so whatever it captures has to live as long as the box.
    PaintedBox(QSize size, std::function<void(QPainter&, const QRectF&)> draw, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_draw(std::move(draw)) {
        setFixedSize(size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_draw(painter, QRectF(rect()));
    }

private:
    std::function<void(QPainter&, const QRectF&)> m_draw;
};

// The label comes back without a parent; the layout it is put into gives it one.
QLabel* plainLabel(const QString& text, WidgetTextStyle style, QFont::Weight weight, WidgetForeground foreground) {
    auto* label = new QLabel(text);
    // App names are shown through this too, so a name such as "<b>x</b>" has to appear as it is
    // and not be read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(widgetFont(style, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, widgetForeground(palette, foreground));
    label->setPalette(palette);
    return label;
}

WidgetSliderStyle sliderStyle(const QPalette& palette) {
    WidgetSliderStyle style;
    style.fill = dockAccentColor(palette);
    style.trackThickness = 4;
    style.thumbSize = 14;
    style.crossExtent = 16;
    // The alpha is cut to a whole number: 0.08 * 255 = 20.4 becomes 20.
    style.thumbStroke = QColor(0, 0, 0, int(0.08 * 255));
    style.thumbShadowRadius = 1.5;
    style.thumbShadowY = 0.5;
    style.thumbGrowsWhileDragging = false;
    return style;
}

} // namespace

// The mute button's speaker, 22 × 22, in the accent colour while muted.
class AppVolumePanel::SpeakerButton : public QAbstractButton {
public:
    explicit SpeakerButton(QWidget* parent = nullptr)
        : QAbstractButton(parent) {
        setFixedSize(22, 22);
        setCursor(Qt::PointingHandCursor);
    }
    // Hides QWidget::show() for this class, so a call with these two arguments sets the state and
    // does not change the visibility.
    void show(bool muted, double value) {
        const QString symbol = AppVolumeView::speakerSymbol(muted, value);
        // Both parts are compared because the symbol alone does not settle the look: at level 0
        // the crossed-out speaker is drawn muted or not, but in different colours. An unchanged
        // state causes no repaint, which matters as this is called for every step of a drag.
        if (symbol == m_symbol && muted == m_muted) return;
        m_symbol = symbol;
        m_muted = muted;
        QWidget::update();
    }
    const QString& symbol() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor colour =
            m_muted ? dockAccentColor(palette()) : widgetForeground(palette(), WidgetForeground::secondary);
        PanelSymbol::paint(painter, m_symbol, QRectF(4, 4, 14, 14), colour);
    }

private:
    QString m_symbol;
    bool m_muted = false;
};

// The outer layout has to exist before build(), which puts the panel into it.
AppVolumePanel::AppVolumePanel(AppVolumeSnapshot snapshot, AppVolumeActions actions, QString systemKey, QWidget* parent)
    : QWidget(parent)
    , m_snapshot(std::move(snapshot))
    , m_actions(std::move(actions))
    , m_systemKey(std::move(systemKey)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    build();
}

// The panel's sections size their cards as they are made, so a change of the rows makes the panel anew.
void AppVolumePanel::build() {
    if (m_panel) {
        // A slider of the old panel may be the one whose signal brought this change.
        m_panel->hide();
        // deleteLater() keeps the old widgets alive until control is back in the event loop, so a
        // handler that led here can still finish. Taking the old panel out of the layout now keeps
        // it from claiming room beside the new one.
        layout()->removeWidget(m_panel);
        m_panel->deleteLater();
        // Every slider is made anew, so no drag goes on.
        m_drafts.clear();
    }
    // These hold plain pointers into the old panel, so they must be emptied before anything looks
    // a control up again.
    m_rows.clear();
    m_system = Controls();

    // The system block.
    auto* system = new QWidget;
    auto* systemColumn = new QVBoxLayout(system);
    systemColumn->setContentsMargins(0, 0, 0, 0);
    systemColumn->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    // The colour is looked up at paint time, so a new palette takes effect with the next repaint.
    header->addWidget(new PaintedBox(QSize(16, 16), [this](QPainter& painter, const QRectF& rect) {
        PanelSymbol::paint(painter, QStringLiteral("hifispeaker"), rect,
                           widgetForeground(palette(), WidgetForeground::secondary));
    }));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(
        plainLabel(tr("System Volume"), WidgetTextStyle::headline, QFont::DemiBold, WidgetForeground::primary));
    m_outputName = plainLabel(QString(), WidgetTextStyle::caption, QFont::Normal, WidgetForeground::secondary);
    titles->addWidget(m_outputName);
    header->addLayout(titles, 1);
    systemColumn->addLayout(header);
    // Must be set before makeControlRow(), which copies the key into the handler for the end of a
    // drag. With an empty key there, the system draft would never be erased.
    m_system.key = m_systemKey;
    systemColumn->addWidget(makeControlRow(m_system, 1));
    // The slider owns the effect; refresh() sets its opacity to 0.4 while the device's volume
    // cannot be set.
    m_system.slider->setGraphicsEffect(new QGraphicsOpacityEffect(m_system.slider));
    connect(m_system.mute, &QAbstractButton::clicked, this, [this] {
        if (m_actions.toggleSystemMute) m_actions.toggleSystemMute();
    });
    connect(m_system.slider, &WidgetSlider::valueChanged, this, [this](double value) {
        // The draft is stored before the action runs, so that a snapshot arriving from within the
        // action already finds it. The refresh afterwards updates the percent and the symbol even
        // if no snapshot comes.
        m_drafts[m_systemKey] = value;
        if (m_actions.setSystemVolume) m_actions.setSystemVolume(value);
        refresh();
    });

    // The apps.
    auto* apps = new QWidget;
    auto* appsColumn = new QVBoxLayout(apps);
    appsColumn->setContentsMargins(0, 0, 0, 0);
    m_rowsHost = new QWidget;
    m_rowsLayout = new QVBoxLayout(m_rowsHost);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(10);
    m_list = new QScrollArea;
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setWidgetResizable(true);
    m_list->setWidget(m_rowsHost);
    m_list->viewport()->setAutoFillBackground(false);
    m_rowsHost->setAutoFillBackground(false);
    appsColumn->addWidget(m_list);
    m_empty = plainLabel(tr("No apps are playing audio"), WidgetTextStyle::callout, QFont::Normal,
                         WidgetForeground::secondary);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setContentsMargins(0, 10, 0, 10);
    appsColumn->addWidget(m_empty);
    // makeRow() also appends to m_rows, which therefore follows the order of the snapshot's rows.
    for (const AppVolumeRow& row : m_snapshot.rows)
        m_rowsLayout->addWidget(makeRow(row));
    m_list->setVisible(!m_snapshot.rows.empty());
    m_empty->setVisible(m_snapshot.rows.empty());
    // Measured only once the rows are in: a hint of 200 gives a list 200 high, one of 500 gives
    // 360 and the rest is reached by scrolling, without a scroll bar.
    m_list->setFixedHeight(std::min(m_rowsHost->sizeHint().height(), maximumListHeight));
    auto* section = new WidgetPanelSection(tr("Apps"), false, apps);

    // The percentage goes through formatPercent() so that it reads the same as the readouts beside
    // the sliders.
    m_reset = new QPushButton(SafeLocalizedFormat::format("Reset All to %@", formatPercent(1.0)));
    m_reset->setFlat(true);
    m_reset->setFont(widgetFont(WidgetTextStyle::caption, QFont::Medium));
    QPalette resetPalette = m_reset->palette();
    resetPalette.setColor(QPalette::ButtonText, dockAccentColor(resetPalette));
    m_reset->setPalette(resetPalette);
    connect(m_reset, &QPushButton::clicked, this, [this] {
        if (m_actions.resetAll) m_actions.resetAll();
    });

    m_panel = new WidgetPanel(width, maximumWidth, std::nullopt, std::nullopt, {system, section, m_reset});
    layout()->addWidget(m_panel);
    // Comes last because refresh() uses the output name, the system controls, the rows and the
    // reset button without checking that they exist.
    refresh();
}

AppVolumePanel::~AppVolumePanel() = default;

// Fills in the mute button, slider and percent of `controls`, whose key the caller has already
// set. The caller connects the clicks and value changes, as these differ between the system and an
// app.
QWidget* AppVolumePanel::makeControlRow(Controls& controls, double maximum) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    controls.mute = new SpeakerButton;
    controls.slider = new WidgetSlider(Qt::Horizontal, sliderStyle(palette()));
    controls.slider->setRange(0, maximum);
    controls.percent = plainLabel(QString(), WidgetTextStyle::caption, QFont::Normal, WidgetForeground::secondary);
    QFont digits = controls.percent->font();
    digits.setStyleHint(QFont::Monospace);
    controls.percent->setFont(digits);
    // A fixed width keeps the slider from changing its length as the readout grows from one digit
    // to three.
    controls.percent->setFixedWidth(38);
    controls.percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(controls.mute);
    layout->addWidget(controls.slider, 1);
    layout->addWidget(controls.percent);
    // The readout goes back to the model's value when the drag ends.
    connect(controls.slider, &WidgetSlider::editingChanged, this, [this, key = controls.key](bool editing) {
        // The start of a drag needs no work, since the first change of value makes the draft.
        if (editing) return;
        m_drafts.erase(key);
        refresh();
    });
    return row;
}

// The pointer leads into m_snapshot and is good only until the snapshot is replaced; null when no
// row has the key.
const AppVolumeRow* AppVolumePanel::row(const QString& key) const {
    for (const AppVolumeRow& row : m_snapshot.rows)
        if (row.key == key) return &row;
    return nullptr;
}

// Makes the widgets for one app and records them in m_rows. A bypassed app gets a note in place of
// the controls, so its mute, slider and percent stay null and code that walks m_rows has to test
// `bypassed` first.
QWidget* AppVolumePanel::makeRow(const AppVolumeRow& row) {
    auto* widget = new QWidget;
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    // The box keeps its own QImage, which stays valid when the snapshot changes; setSnapshot()
    // rebuilds the rows when an icon becomes another one.
    header->addWidget(new PaintedBox(QSize(20, 20), [this, image = row.icon](QPainter& painter, const QRectF& rect) {
        AppVolumeIcon{image, 20}.paint(painter, rect, palette());
    }));
    auto* name = plainLabel(row.name, WidgetTextStyle::callout, QFont::Medium, WidgetForeground::primary);
    header->addWidget(name, 1);
    Controls controls;
    // Set before makeControlRow() for the same reason as the system key.
    controls.key = row.key;
    controls.bypassed = row.isBypassed;
    controls.playing = new PaintedBox(QSize(6, 6), [](QPainter& painter, const QRectF& rect) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(52, 199, 89));
        painter.drawEllipse(rect);
    });
    controls.playing->setToolTip(tr("Playing"));
    header->addWidget(controls.playing);
    column->addLayout(header);
    if (row.isBypassed) {
        column->addWidget(plainLabel(tr("Manages its own audio"), WidgetTextStyle::caption, QFont::Normal,
                                     WidgetForeground::tertiary));
    } else {
        column->addWidget(makeControlRow(controls, m_snapshot.maximumVolume));
        connect(controls.mute, &QAbstractButton::clicked, this, [this, key = row.key] {
            // A copy: the action changes the snapshot the row lives in.
            if (const AppVolumeRow* current = this->row(key); current && m_actions.toggleMute)
                m_actions.toggleMute(AppVolumeRow(*current));
        });
        connect(controls.slider, &WidgetSlider::valueChanged, this, [this, key = row.key](double value) {
            // Stored first, as for the system slider. The action gets a copy of the row as it is
            // now, found by key, and if the row is gone only the draft remains until the drag ends
            // or the panel is rebuilt.
            m_drafts[key] = value;
            if (const AppVolumeRow* current = this->row(key); current && m_actions.setVolume)
                m_actions.setVolume(AppVolumeRow(*current), value);
            refresh();
        });
    }
    // Stored as a copy, so this has to follow the calls that fill in the pointers.
    m_rows.push_back(controls);
    return widget;
}

// Takes over a new snapshot. Rows must agree in number, order, key, name, bypass state and icon to
// keep their widgets: a new volume or playing state only refreshes, while rows A, B turning into
// B, A rebuild the panel and drop all drafts. A new maximum volume rebuilds it too.
void AppVolumePanel::setSnapshot(AppVolumeSnapshot snapshot) {
    if (snapshot == m_snapshot) return;
    bool sameRows =
        snapshot.rows.size() == m_snapshot.rows.size() && snapshot.maximumVolume == m_snapshot.maximumVolume;
    // The sizes were compared first and the loop stops at the first difference, so the index stays
    // within both lists. Icons are compared by cache key, not by pixels, so an equal picture
    // loaded separately counts as a change.
    for (std::size_t i = 0; sameRows && i < snapshot.rows.size(); ++i)
        sameRows = snapshot.rows[i].key == m_snapshot.rows[i].key && snapshot.rows[i].name == m_snapshot.rows[i].name &&
                   snapshot.rows[i].isBypassed == m_snapshot.rows[i].isBypassed &&
                   snapshot.rows[i].icon.cacheKey() == m_snapshot.rows[i].icon.cacheKey();
    m_snapshot = std::move(snapshot);
    // Rows that stay keep their widgets, so a slider being dragged keeps its gesture.
    if (sameRows)
        refresh();
    else
        build();
}

double AppVolumePanel::shownValue(const QString& key, double value) const {
    const auto draft = m_drafts.find(key);
    return draft == m_drafts.end() ? value : draft->second;
}

void AppVolumePanel::refreshControls(Controls& controls, double shown, bool muted, const QString& help,
                                     double maximum) {
    // Symbol, help and percent follow even during a drag; only the slider itself is left alone
    // then.
    controls.mute->show(muted, shown);
    controls.mute->setToolTip(help);
    if (!controls.slider->isDragging()) {
        // Without the blocker, setting the range or value could emit valueChanged, and the handler
        // would take it for the user's move: it would send the value back to the model and store a
        // draft that no end of a drag removes.
        const QSignalBlocker blocker(controls.slider);
        controls.slider->setRange(0, maximum);
        controls.slider->setValue(shown);
    }
    controls.percent->setText(formatPercent(shown));
}

void AppVolumePanel::refresh() {
    m_outputName->setVisible(m_snapshot.outputName.has_value());
    m_outputName->setText(m_snapshot.outputName.value_or(QString()));
    // A muted device shows 0 although the snapshot keeps its volume, unless a draft is present,
    // which is shown as it is.
    const double system = shownValue(m_systemKey, m_snapshot.systemMuted ? 0.0 : m_snapshot.systemVolume);
    // The system slider ends at 1 even with boost, which raises the maximum for the apps alone.
    refreshControls(m_system, system, m_snapshot.systemMuted, m_snapshot.systemMuted ? tr("Unmute") : tr("Mute"), 1);
    m_system.slider->setEnabled(m_snapshot.canSetSystemVolume);
    if (auto* dim = qobject_cast<QGraphicsOpacityEffect*>(m_system.slider->graphicsEffect()))
        dim->setOpacity(m_snapshot.canSetSystemVolume ? 1.0 : 0.4);
    for (Controls& controls : m_rows) {
        const AppVolumeRow* current = row(controls.key);
        if (!current) continue;
        controls.playing->setVisible(current->isPlaying);
        // A bypassed row has no controls, so going on would follow null pointers.
        if (controls.bypassed) continue;
        const double shown = shownValue(controls.key, current->volume);
        // Judged by the model's volume, not the draft. If the model is at 0.5 and the slider is
        // dragged to 0, the symbol is already crossed out, but the help stays "Mute" until a
        // snapshot brings the new volume.
        const bool muted = current->volume < unity;
        refreshControls(controls, shown, muted, muted ? tr("Unmute") : tr("Mute"), m_snapshot.maximumVolume);
    }
    m_reset->setVisible(m_snapshot.hasChangedVolumes());
}

// Read back from the widgets, not from the snapshot, so it tells what is really displayed.
AppVolumePanel::RowState AppVolumePanel::systemState() const {
    return {m_system.slider->value(), m_system.percent->text(), m_system.mute->symbol(), m_system.mute->toolTip(),
            m_system.slider->isEnabled()};
}

std::vector<AppVolumePanel::RowState> AppVolumePanel::rowStates() const {
    std::vector<RowState> states;
    for (const Controls& controls : m_rows) {
        if (controls.bypassed) {
            // Stands in for the missing controls and keeps the result in step with the rows: full
            // volume, no texts, slider disabled.
            states.push_back({1, QString(), QString(), QString(), false});
            continue;
        }
        states.push_back({controls.slider->value(), controls.percent->text(), controls.mute->symbol(),
                          controls.mute->toolTip(), controls.slider->isEnabled()});
    }
    return states;
}

// Null both for an unknown key and for a bypassed app.
WidgetSlider* AppVolumePanel::rowSlider(const QString& key) const {
    for (const Controls& controls : m_rows)
        if (controls.key == key) return controls.slider;
    return nullptr;
}

} // namespace quayline
