/*
 * Draws the toggles as a grid of round buttons on the face and as rows with switches in the panel.
 * Both show the states of a QuickTogglesModel, hand clicks to its toggle and update on its
 * signals. On the face, forFace picks the grid and buttons() lays out the cells; painting and hit
 * testing both go through buttons(), so a click meets what is drawn. The panel builds its rows
 * once, and showStates then writes the model's states into them.
 */
#include "widgets/appdata/QuickTogglesViews.h"

#include "core/ScaledFont.h"
#include "kit/DockAccentColor.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetEmptyState.h"
#include "kit/WidgetPanelNotice.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/appdata/QuickTogglesWidget.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"
#include "widgets/framework/WidgetSwitchView.h"
#include "widgets/framework/WidgetTickModifier.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

QString togglesText(const char* text) {
    return QCoreApplication::translate("QuickTogglesWidget", text);
}

QColor toggleCircleFill(bool isOn, const QPalette& palette) {
    if (isOn) return dockAccentColor(palette);
    // The alpha is replaced here, giving a tenth of full opacity whatever the foreground's own
    // alpha is; toggleSymbolColour scales the existing alpha instead.
    QColor faint = widgetForeground(palette, WidgetForeground::primary);
    faint.setAlphaF(0.1f);
    return faint;
}

QColor toggleSymbolColour(bool isOn, const QPalette& palette) {
    if (isOn) return Qt::white;
    QColor colour = widgetForeground(palette, WidgetForeground::primary);
    colour.setAlphaF(colour.alphaF() * 0.75f);
    return colour;
}

// The circle with its symbol, as faces and panel rows draw it.
void paintToggleCircle(QPainter& painter, const QRectF& circle, const QString& symbol, double symbolSide, bool isOn,
                       const QPalette& palette) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(toggleCircleFill(isOn, palette));
    painter.drawEllipse(circle);
    const QRectF box(circle.center() - QPointF(symbolSide / 2, symbolSide / 2), QSizeF(symbolSide, symbolSide));
    PanelSymbol::paint(painter, symbol, box, toggleSymbolColour(isOn, palette));
}

// The icon of a panel row: a 28-point circle and the state's symbol at the callout size.
class QuickToggleRowIcon : public QWidget {
public:
    explicit QuickToggleRowIcon(QuickToggleKind kind, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_kind(kind) {
        setFixedSize(28, 28);
    }
    void setOn(bool on) {
        // showStates calls this for all rows at each signal; only a real change costs a repaint.
        if (on == m_isOn) return;
        m_isOn = on;
        QWidget::update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The symbol follows the height of the callout font while the circle stays at 28, so a
        // much larger font would bring the symbol close to the circle's edge.
        const double side = QFontMetricsF(widgetFont(WidgetTextStyle::callout, QFont::DemiBold)).height() * 0.8;
        paintToggleCircle(painter, QRectF(rect()), QuickToggleKinds::symbolName(m_kind, m_isOn), side, m_isOn,
                          palette());
    }

private:
    QuickToggleKind m_kind;
    bool m_isOn = false;
};

} // namespace

// Tries the row and column counts that fit and keeps the grid that shows the most toggles, then
// the one with the largest cell. For 7 toggles on 400 by 100, and a minimumCell of at most 50, one
// row of 7 has cells of about 57 and two rows of 4 have cells of 50, so the single row wins. A
// face too small for one minimum cell gets the default grid.
QuickTogglesGrid QuickTogglesGrid::forFace(int count, const QSizeF& size) {
    // A count of 0 is treated as 1, so the limits below never drop to 0.
    const int n = std::max(1, count);
    const double w = size.width();
    const double h = size.height();
    // Whole minimum cells along one side, but at least 1, even for a zero or negative extent. The
    // cap at 1000 comes before the conversion to int, which a huge extent would overflow.
    const auto fitting = [](double extent) {
        const double whole = std::floor(extent / minimumCell);
        return whole >= 2 ? int(std::min(whole, 1000.0)) : 1;
    };
    const int maxRows = std::min(n, fitting(h));
    const int maxColumns = std::min(n, fitting(w));
    QuickTogglesGrid best;
    double bestCell = 0;
    for (int r = 1; r <= maxRows; ++r)
        for (int c = 1; c <= maxColumns; ++c) {
            const int shown = std::min(r * c, n);
            // Skips grids with too many blanks. For 7 toggles, 3 by 4 leaves 5 blanks, not fewer
            // than its longer side of 4, and is dropped; 2 by 4 leaves 1 and stays.
            if (r * c - shown >= std::max(r, c)) continue;
            const double cell = std::min(h / r, w / c);
            if (cell < minimumCell) continue;
            // Strictly larger, so between equal grids the first found stays, which is the one with
            // fewer rows.
            if (shown > best.shown || (shown == best.shown && cell > bestCell)) {
                best = {r, c, shown};
                bestCell = cell;
            }
        }
    return best;
}

// Centres the circle in the cell, or the circle together with its label as one block. A diameter
// of 40 with a label 12 high makes 40 + 4 + 12 = 56, so in a cell 100 high the circle starts 22
// below the top. The label is measured in its full-size font, so a title that has to shrink does
// not move its circle out of line with its neighbours.
QRectF QuickToggleButton::circleRect(const QRectF& cell) const {
    double height = diameter;
    if (showsLabel)
        height += 0.1 * diameter +
                  QFontMetricsF(widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, 0.6 * dim), QFont::Medium))
                      .height();
    const double top = cell.top() + (cell.height() - height) / 2;
    return QRectF(cell.center().x() - diameter / 2, top, diameter, diameter);
}

void QuickToggleButton::paint(QPainter& painter, const QRectF& cell, const QPalette& palette) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Multiplied rather than set, so a fade the caller has already put on the painter is kept.
    painter.setOpacity(painter.opacity() * opacity());
    const QRectF circle = circleRect(cell);
    // The inner save confines circleOpacity to the circle; after the restore the label is drawn
    // with the outer opacity alone.
    painter.save();
    painter.setOpacity(painter.opacity() * circleOpacity());
    // An unknown state is drawn in the colours of "off".
    paintToggleCircle(painter, circle, symbolName(), 0.5 * diameter, isOn == true, palette);
    painter.restore();
    if (showsLabel) {
        QFont font = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, 0.6 * dim), QFont::Medium);
        const QString title = QuickToggleKinds::title(kind);
        // Leaves 3 units free on both sides of the title; the minimum of 1 keeps the width
        // positive in a very narrow cell.
        const double available = std::max(1.0, cell.width() - 6);
        // With 80 available, a title 100 wide is scaled by 0.8 and fits. One 200 wide would need
        // 0.4, gets 0.6, is still about 120 wide and is therefore elided.
        const double natural = QFontMetricsF(font).horizontalAdvance(title);
        // Shrinks to 60 % before it is cut.
        if (natural > available) font = scaledFont(font, std::max(0.6, available / natural));
        // Measured again, because the font may have been replaced by a smaller one.
        const QFontMetricsF metrics(font);
        const QRectF line(cell.left() + 3, circle.bottom() + 0.1 * diameter, available, metrics.height());
        painter.setFont(font);
        painter.setPen(widgetForeground(palette, WidgetForeground::primary));
        painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop, metrics.elidedText(title, Qt::ElideRight, available));
    }
    painter.restore();
}

QuickTogglesGrid QuickTogglesDockView::grid() const {
    return QuickTogglesGrid::forFace(int(kinds.size()), layout.size);
}

// The cells divide the whole face without gaps: 300 by 150 with 2 rows of 4 gives cells of 75 by
// 75.
QSizeF QuickTogglesDockView::cellSize() const {
    const QuickTogglesGrid g = grid();
    return {layout.size.width() / g.columns, layout.size.height() / g.rows};
}

// The one source of the face's layout, for both paint and kindAt. Kinds beyond what the grid shows
// are left out, from the end of the list.
std::vector<std::pair<QuickToggleButton, QRectF>> QuickTogglesDockView::buttons() const {
    std::vector<std::pair<QuickToggleButton, QRectF>> made;
    if (kinds.empty()) return made;
    const QuickTogglesGrid g = grid();
    const QSizeF cell = cellSize();
    const bool showsLabel = cell.width() >= 72 && cell.height() >= 70;
    // With a label the circle may use only 62 % of the cell's height, to leave room for the text.
    // A labelled cell of 100 by 100 gives 0.84 * 62, about 52; an unlabelled one of 60 by 60 gives
    // 0.84 * 60, about 50.
    const double diameter = 0.84 * std::min(cell.width(), showsLabel ? cell.height() * 0.62 : cell.height());
    // Taken from the whole face, not from the cell, so the label's size does not depend on how
    // many toggles are shown.
    const double dim = std::min(layout.size.width(), layout.size.height());
    for (int index = 0; index < g.shown && index < int(kinds.size()); ++index) {
        const QuickToggleKind kind = kinds[std::size_t(index)];
        // A kind absent from the states becomes nullopt, which the button keeps apart from "off".
        const auto state = states.find(kind);
        QuickToggleButton button{kind,
                                 state == states.end() ? std::nullopt : std::optional<bool>(state->second),
                                 pending.count(kind) != 0,
                                 diameter,
                                 dim,
                                 showsLabel};
        // Filled row by row: with 4 columns, index 5 lands in row 1, column 1.
        const int row = index / g.columns;
        const int column = index % g.columns;
        made.emplace_back(button, QRectF(QPointF(column * cell.width(), row * cell.height()), cell));
    }
    return made;
}

// The whole cell counts, not just the circle. Neighbouring cells share an edge and
// QRectF::contains includes edges, so on the border the earlier kind wins. Unavailable kinds are
// returned too; the model ignores a click on them.
std::optional<QuickToggleKind> QuickTogglesDockView::kindAt(const QPointF& point) const {
    for (const auto& [button, cell] : buttons())
        if (cell.contains(point)) return button.kind;
    return std::nullopt;
}

void QuickTogglesDockView::paint(QPainter& painter, const QPalette& palette) const {
    if (kinds.empty()) {
        //: Quick toggles widget empty state
        WidgetEmptyState{QStringLiteral("switch.2"), togglesText("Choose toggles in settings"), layout}.paint(
            painter, QPointF(0, 0), palette);
        return;
    }
    for (const auto& [button, cell] : buttons())
        button.paint(painter, cell, palette);
}

QuickTogglesLiveView::QuickTogglesLiveView(const BuiltInWidgetContext& context, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_context(context)
    , m_model(new QuickTogglesModel(this))
    , m_size(context.size) {
    // The face does not draw the automation refusal, so it leaves automationDeniedChanged
    // unconnected.
    connect(m_model, &QuickTogglesModel::statesChanged, this, &BuiltInWidgetFace::repaintRequested);
    connect(m_model, &QuickTogglesModel::pendingChanged, this, &BuiltInWidgetFace::repaintRequested);
    // The tick needs both services; without them none is made. Its done goes on to refresh, so it
    // is called once the read is over, which for the first read is later than this call.
    if (context.services.clock && context.services.scheduler)
        new WidgetTickModifier(
            refreshInterval, [this](std::function<void()> done) { m_model->refresh(std::move(done)); }, visibility(),
            *context.services.clock, *context.services.scheduler, this);
}

// Built anew for painting, for events and for tooltips, so they all work from the model's present
// states.
QuickTogglesDockView QuickTogglesLiveView::view(const QSizeF& size) const {
    return {QuickTogglesWidget::shownKinds(m_context.options),
            m_model->states(),
            m_model->pending(),
            {size, m_context.isVertical}};
}

void QuickTogglesLiveView::paint(QPainter& painter, const QSizeF& size) {
    // Remembered for handleEvent and tooltip, which are given a position but no size. Until the
    // first paint they use the size from the context.
    m_size = size;
    view(size).paint(painter, QGuiApplication::palette());
}

// A toggle needs a press and a release over the same kind, so sliding off a button before letting
// go cancels the click.
bool QuickTogglesLiveView::handleEvent(const BuiltInWidgetFaceEvent& event) {
    const QuickTogglesDockView face = view(m_size);
    switch (event.type) {
    case BuiltInWidgetFaceEvent::Type::press:
        // A press that names no button at all is accepted like a left one; a press with only other
        // buttons is refused.
        if (!(event.buttons & Qt::LeftButton) && event.buttons != Qt::NoButton) return false;
        m_pressed = face.kindAt(event.position);
        return m_pressed.has_value();
    case BuiltInWidgetFaceEvent::Type::release: {
        // Cleared wherever the release happens, so a press cannot be completed twice. Once a press
        // was taken its release is reported as handled, even when it toggles nothing.
        const std::optional<QuickToggleKind> pressed = std::exchange(m_pressed, std::nullopt);
        if (!pressed) return false;
        if (face.kindAt(event.position) == pressed) m_model->toggle(*pressed);
        return true;
    }
    case BuiltInWidgetFaceEvent::Type::leave:
        // After the pointer has left, a release finds no press and does nothing.
        m_pressed.reset();
        return false;
    default:
        return false;
    }
}

std::optional<QString> QuickTogglesLiveView::tooltip(const QPointF& position) const {
    const std::optional<QuickToggleKind> kind = view(m_size).kindAt(position);
    if (!kind) return std::nullopt;
    return QuickToggleKinds::title(*kind);
}

// Lays out a row for each kind, available or not, and after them the notice for a refused
// dark-mode change. The states themselves are read only in showEvent.
QuickTogglesPanel::QuickTogglesPanel(QuickTogglesModel* model, bool isLive,
                                     std::function<void()> openAutomationSettings, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_isLive(isLive) {
    // The panel takes the model over, so the model is deleted with it and the raw pointer stays
    // valid for the panel's life.
    m_model->setParent(this);
    auto* list = new QWidget;
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(2);
    for (const QuickToggleKind kind : QuickToggleKinds::allCases) {
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(4, 3, 4, 3);
        rowLayout->setSpacing(10);
        auto* icon = new QuickToggleRowIcon(kind);
        rowLayout->addWidget(icon, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setContentsMargins(0, 0, 0, 0);
        texts->setSpacing(0);
        auto* title = new QLabel(QuickToggleKinds::title(kind));
        title->setTextFormat(Qt::PlainText);
        title->setFont(widgetFont(WidgetTextStyle::callout, QFont::Medium));
        auto* state = new QLabel(stateText(std::nullopt));
        state->setTextFormat(Qt::PlainText);
        state->setFont(widgetFont(WidgetTextStyle::caption2));
        QPalette secondary = state->palette();
        secondary.setColor(QPalette::WindowText, widgetForeground(palette(), WidgetForeground::secondary));
        state->setPalette(secondary);
        texts->addWidget(title);
        texts->addWidget(state);
        rowLayout->addLayout(texts);
        rowLayout->addSpacing(6);
        rowLayout->addStretch(1);
        auto* control = new WidgetSwitchView;
        control->setAccessibleName(QuickToggleKinds::title(kind));
        // Whatever the switch was set to, the model decides what it shows.
        connect(control, &QAbstractButton::clicked, this, [this, kind] {
            // toggle may leave the states unchanged, and then no signal comes. The direct call to
            // showStates puts the control back to the model's state in that case.
            m_model->toggle(kind);
            showStates();
        });
        rowLayout->addWidget(control, 0, Qt::AlignVCenter);
        listLayout->addWidget(row);
        m_rows[kind] = {icon, state, control};
    }
    WidgetPanelNotice::Content content;
    content.symbol = QStringLiteral("lock");
    //: Quick toggles automation denied title
    content.title = togglesText("Appearance control is off");
    //: Quick toggles automation denied detail
    content.detail = togglesText("Allow Quayline Pro to control System Events in Privacy & Security, Automation.");
    // Without a handler the notice has no button. The test has to come before the move, which
    // gives the function away.
    if (openAutomationSettings) {
        //: Button that opens System Settings
        content.actionTitle = togglesText("Open Settings");
        content.action = std::move(openAutomationSettings);
    }
    content.verticalPadding = 10;
    content.horizontalPadding = 6;
    m_notice = new WidgetPanelNotice(content);
    m_noticeSection = new WidgetPanelSection(std::nullopt, false, m_notice);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new WidgetPanel(256, 360, std::nullopt, std::nullopt,
                                      {new WidgetPanelSection(std::nullopt, false, list), m_noticeSection}));
    connect(m_model, &QuickTogglesModel::statesChanged, this, &QuickTogglesPanel::showStates);
    connect(m_model, &QuickTogglesModel::pendingChanged, this, &QuickTogglesPanel::showStates);
    connect(m_model, &QuickTogglesModel::automationDeniedChanged, this, &QuickTogglesPanel::showStates);
    // The signals tell only later changes, so this first call fills the rows and hides the notice
    // unless a refusal is already known.
    showStates();
}

QString QuickTogglesPanel::stateText(std::optional<bool> state) {
    //: Quick toggle state
    if (!state) return togglesText("Not available");
    //: Quick toggle state
    return *state ? togglesText("On") : togglesText("Off");
}

WidgetSwitchView* QuickTogglesPanel::switchView(QuickToggleKind kind) const {
    const auto found = m_rows.find(kind);
    return found == m_rows.end() ? nullptr : found->second.control;
}

QLabel* QuickTogglesPanel::stateLabel(QuickToggleKind kind) const {
    const auto found = m_rows.find(kind);
    return found == m_rows.end() ? nullptr : found->second.state;
}

// The notice widget exists all the time; the pointer is handed out only while the refusal is
// shown.
WidgetPanelNotice* QuickTogglesPanel::notice() const {
    return m_model->automationDenied() ? m_notice : nullptr;
}

void QuickTogglesPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Read once per opening, and only once shown: a panel built just to ask whether there is one reads nothing.
    if (m_isLive && !std::exchange(m_refreshed, true)) m_model->refresh();
}

// Writes the whole model state into the rows, whichever signal called it, so the order in which
// the signals arrive does not matter.
void QuickTogglesPanel::showStates() {
    const QuickToggleStates& states = m_model->states();
    for (auto& [kind, row] : m_rows) {
        const auto found = states.find(kind);
        const std::optional<bool> state = found == states.end() ? std::nullopt : std::optional<bool>(found->second);
        // The constructor puts nothing but a QuickToggleRowIcon in this field, which the
        // static_cast relies on.
        static_cast<QuickToggleRowIcon*>(row.icon)->setOn(state == true);
        row.state->setText(stateText(state));
        // Holds back the control's signals for the rest of this loop pass, so that setting it from
        // the model is not taken for a change by the user.
        const QSignalBlocker quiet(row.control);
        row.control->setOn(state == true);
        // Before the first read no kind has a state, so the panel's switches start disabled. A
        // pending one is disabled until settled clears it and pendingChanged leads back here.
        row.control->setEnabled(state.has_value() && m_model->pending().count(kind) == 0);
    }
    m_noticeSection->setVisible(m_model->automationDenied());
}

} // namespace quayline
