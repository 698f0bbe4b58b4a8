/*
 * Shows a searchable grid of symbol names in a settings card and reports, copies and highlights
 * the one clicked. The names are loaded when the card is shown, filtered by the search text and
 * handed to the grid, which lays out and paints the cells itself instead of using a widget for
 * each. The grid turns pointer events into names and passes them to the picker, which holds the
 * hovered, selected and copied names and starts the matching animations. The status row below the
 * search field follows that same state. A palette change renews the tinted symbols and drops the
 * grid's cached images.
 */
#include "tunewell/SettingsSymbolPicker.h"

#include "core/SymbolCatalog.h"
#include "platform/HapticFeedback.h"
#include "platform/Pasteboard.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsCard.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsMotion.h"
#include "tunewell/SettingsScaleEffect.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <utility>

namespace tunewell {

namespace {

constexpr int gridPadding = 6;
constexpr int rowSpacing = 6;
constexpr int minimumColumnWidth = 44;
constexpr int maximumColumnWidth = 54;
constexpr int symbolSide = 16;
// Counts from the click until the mark begins to fade, so the fade itself comes on top of it.
constexpr std::chrono::milliseconds copiedMarkTime(1500);
constexpr double copiedResponse = 0.2;
constexpr double cellHoverResponse = 0.12;
constexpr double cellSelectedResponse = 0.15;
constexpr double statusResponse = 0.15;

QString translated(const char* text) {
    return QCoreApplication::translate("Tunewell", text);
}

QPixmap symbolPixmap(const QString& name, int side, const QColor& colour) {
    return QPixmap::fromImage(quayline::SymbolCatalog::render(name, QSize(side, side), colour));
}

} // namespace

// The grid of symbol cells: 40-point cells in as many columns of 44 to 54 points as fit, 6 points between rows
// and around. Only the cells inside the painted area are drawn, each symbol rendered once per colour.
class SettingsSymbolPicker::Grid : public QWidget {
public:
    explicit Grid(SettingsSymbolPicker& picker)
        : m_picker(picker) {
        // Without tracking, move events would arrive only while a button is held, and cells would
        // not react to plain hovering.
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
    }

    const QStringList& names() const { return m_names; }
    // The height depends on the number of names, so the layout is renewed with each new list.
    void setNames(QStringList names) {
        m_names = std::move(names);
        relayout();
        update();
    }
    int drawnCells() const { return m_drawnCells; }
    void forgetImages() {
        m_images.clear();
        update();
    }
    // The plate of the cell the pointer left fades out while the one it entered fades in.
    void hoverMoved(const std::optional<QString>& from, const std::optional<QString>& to) {
        // A cell's existing motion is reused, so a pointer that returns during the fade turns it
        // round from the strength it has reached.
        if (from) hoverOf(*from)->animateTo(0, SettingsTiming::spring(cellHoverResponse));
        if (to) hoverOf(*to)->animateTo(1, SettingsTiming::spring(cellHoverResponse));
    }
    // The cell that was selected turns back from the accent while the newly selected one turns to it.
    void selectionMoved(const QString& from, const QString& to) {
        // The starting values 1 and 0 matter only if the cell has no motion yet; one still running
        // turns round from where it is. An empty name stands for no selection and gets no motion.
        if (!from.isEmpty()) selectionOf(from, 1)->animateTo(0, SettingsTiming::spring(cellSelectedResponse));
        if (!to.isEmpty()) selectionOf(to, 0)->animateTo(1, SettingsTiming::spring(cellSelectedResponse));
    }

    // At least one column is kept, so a very narrow widget never leads to a division by zero. A
    // width of 282 leaves 270 inside the padding, which gives 6 columns.
    int columns() const { return std::max(1, (width() - 2 * gridPadding) / minimumColumnWidth); }
    double columnWidth() const {
        // At a width of 282 each of the 6 columns is 45 wide. At 90 the single column could be 78
        // wide but is held at 54.
        return std::min<double>(maximumColumnWidth, double(width() - 2 * gridPadding) / columns());
    }
    int heightFor() const {
        // Rounds up to whole rows: 13 names in 6 columns give 18 / 6 = 3 rows, so 12 + 3 * 40 + 2
        // * 6 = 144 points. An empty list leaves just the padding of 12.
        const int rows = (int(m_names.size()) + columns() - 1) / columns();
        return 2 * gridPadding + rows * cellSide + std::max(0, rows - 1) * rowSpacing;
    }
    QRect cellRect(int index) const {
        const int perRow = columns();
        const double used = columnWidth() * perRow;
        // Columns held at their maximum do not fill the width, so the block is centred. At a width
        // of 90, left is 18 and the cell starts at 18 + 27 - 20 = 25.
        const double left = (width() - used) / 2;
        const double x = left + (index % perRow + 0.5) * columnWidth() - cellSide / 2.0;
        const int y = gridPadding + (index / perRow) * (cellSide + rowSpacing);
        return QRect(int(std::lround(x)), y, cellSide, cellSide);
    }
    // Walks the rows down to the point and tests the cells of each. A point in a gap, in the
    // padding or past the last name yields -1, which callers must check before using it as an
    // index.
    int indexAt(QPoint point) const {
        for (int row = 0; row * (cellSide + rowSpacing) + gridPadding <= point.y(); ++row) {
            const int first = row * columns();
            for (int index = first; index < std::min<int>(first + columns(), m_names.size()); ++index)
                if (cellRect(index).contains(point)) return index;
        }
        return -1;
    }
    void relayout() {
        setFixedHeight(heightFor());
        updateGeometry();
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        // A new width can change the number of columns and so the height. Setting the height
        // causes another resize, and the comparison ends the cycle once the two agree.
        if (height() != heightFor()) setFixedHeight(heightFor());
    }
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette colours = palette();
        // Taken from the active colour group, so the accent does not change when the window loses
        // focus.
        const QColor accent = colours.color(QPalette::Active, QPalette::Highlight);
        const QRect area = event->rect();
        // The rows inside the painted area, nothing else.
        const int rowHeight = cellSide + rowSpacing;
        // Rows repeat every 46 points: an area starting at 100 begins with row (100 - 6) / 46 = 2.
        // An area inside the top padding is held at row 0.
        const int firstRow = std::max(0, (area.top() - gridPadding) / rowHeight);
        const int lastRow = std::max(0, (area.bottom() - gridPadding) / rowHeight);
        m_drawnCells = 0;
        for (int index = firstRow * columns(); index < std::min<int>((lastRow + 1) * columns(), m_names.size());
             ++index) {
            const QRect cell = cellRect(index);
            // The row range can include cells that the area misses, such as those beside it or a
            // row of which only the gap below is exposed.
            if (!cell.intersects(area)) continue;
            const QString& name = m_names[index];
            // How far the cell has turned to its selected look; the hover plate gives way to it.
            const double selected = std::clamp(selectedShare(name), 0.0, 1.0);
            QPainterPath shape;
            shape.addRoundedRect(QRectF(cell), 8, 8);
            // The upper limit stops a spring overshoot from darkening the plate. A cell half
            // turned to selected and fully hovered gets 0.08 * 0.5 = 0.04.
            if (const double hover = std::min(hoverShare(name), 1.0) * (1 - selected); hover > 0)
                painter.fillPath(shape, primaryColor(colours, 0.08 * hover));
            if (selected > 0) {
                QColor fill = accent;
                fill.setAlphaF(float(0.15 * selected));
                painter.fillPath(shape, fill);
                QColor line = accent;
                line.setAlphaF(float(0.3 * selected));
                painter.strokePath(shape, QPen(line, 1));
            }
            // QRect's centre rounds down: for a 40-point cell at 0 it is 19, so the symbol starts
            // at 12 and leaves 12 points on either side.
            const QRect symbol(cell.center() - QPoint(symbolSide / 2 - 1, symbolSide / 2 - 1),
                               QSize(symbolSide, symbolSide));
            // The plain and accent images cross-fade: at a share of 0.5 both are drawn at half
            // opacity, and at either end one of them is skipped.
            if (selected < 1) {
                painter.setOpacity(1 - selected);
                painter.drawImage(symbol, symbolImage(name, primaryColor(colours)));
            }
            if (selected > 0) {
                painter.setOpacity(selected);
                painter.drawImage(symbol, symbolImage(name, accent));
            }
            // Opacity stays set on the painter, so without this reset the next cell's plates would
            // be dimmed as well.
            painter.setOpacity(1);
            ++m_drawnCells;
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        const int index = indexAt(event->position().toPoint());
        // Points between cells report no name, so crossing a gap ends the hover.
        m_picker.hover(index >= 0 ? std::optional<QString>(m_names[index]) : std::nullopt);
    }
    void leaveEvent(QEvent*) override { m_picker.hover(std::nullopt); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        // The cell under the pointer at release counts, not the one where the button went down.
        if (const int index = indexAt(event->position().toPoint()); index >= 0) m_picker.tap(m_names[index]);
    }
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            // Passing the cell's rectangle lets the tooltip close as soon as the pointer leaves
            // that cell.
            if (const int index = indexAt(help->pos()); index >= 0)
                QToolTip::showText(help->globalPos(), m_names[index], this, cellRect(index));
            else
                QToolTip::hideText();
            return true;
        }
        return QWidget::event(event);
    }

private:
    // A motion lives only while its cell is hovered or fading; at rest off the pointer it goes.
    SettingsMotion* hoverOf(const QString& name) {
        SettingsMotion*& motion = m_hovers[name];
        if (!motion) {
            motion = new SettingsMotion(0, this);
            motion->setObjectName(QStringLiteral("cellHover"));
            connect(motion, &SettingsMotion::valueChanged, this, qOverload<>(&QWidget::update));
            connect(motion, &SettingsMotion::settled, this, [this, name, motion] {
                // A motion that settled at 1 belongs to a cell still hovered and must stay, as
                // hoverShare reads its value; without an entry the share is 0.
                if (motion->target() != 0) return;
                m_hovers.remove(name);
                // Deletion is deferred because this runs inside the motion's own signal.
                motion->deleteLater();
            });
        }
        return motion;
    }
    double hoverShare(const QString& name) const {
        const SettingsMotion* motion = m_hovers.value(name);
        return motion ? motion->value() : 0;
    }
    // A selection motion lives only while it moves; at rest the selected name alone says how a cell looks.
    SettingsMotion* selectionOf(const QString& name, double from) {
        SettingsMotion*& motion = m_selections[name];
        if (!motion) {
            motion = new SettingsMotion(from, this);
            motion->setObjectName(QStringLiteral("cellSelected"));
            connect(motion, &SettingsMotion::valueChanged, this, qOverload<>(&QWidget::update));
            connect(motion, &SettingsMotion::settled, this, [this, name, motion] {
                // Acts only if this motion is still the one registered for the name, so an entry
                // made later is not dropped by mistake.
                if (m_selections.value(name) != motion) return;
                m_selections.remove(name);
                motion->deleteLater();
            });
        }
        return motion;
    }
    // A running motion takes precedence over the selected name. Once it is removed the name gives
    // 1 or 0, the same values the motion was heading for, so the cell does not jump.
    double selectedShare(const QString& name) const {
        if (const SettingsMotion* motion = m_selections.value(name)) return motion->value();
        return name == m_picker.m_selectedSymbol ? 1 : 0;
    }

    const QImage& symbolImage(const QString& name, const QColor& colour) {
        // The colour is part of the key with its alpha, so the plain and accent forms of a symbol
        // are cached side by side.
        const QString key = name + u'\n' + colour.name(QColor::HexArgb);
        auto found = m_images.find(key);
        if (found == m_images.end())
            found = m_images.insert(
                key, quayline::SymbolCatalog::render(name, QSize(symbolSide, symbolSide), colour, devicePixelRatioF()));
        // The reference points into the hash and may be invalidated by the next insertion; use it
        // before asking for another image.
        return *found;
    }

    SettingsSymbolPicker& m_picker;
    QStringList m_names;
    QHash<QString, QImage> m_images;
    QHash<QString, SettingsMotion*> m_hovers;
    QHash<QString, SettingsMotion*> m_selections;
    int m_drawnCells = 0;
};

namespace {

// A rounded field behind the search row (radius 8) and the grid (radius 10): a faint fill of the primary colour
// and a hairline outline of it.
class FaintField : public QWidget {
public:
    FaintField(double radius, double fill, double outline)
        : m_radius(radius)
        , m_fill(fill)
        , m_outline(outline) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The inset of 0.25 is half the pen width, so the outline of 0.5 lies wholly inside the
        // widget and is not cut at its edges.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), m_radius, m_radius);
        painter.fillPath(shape, primaryColor(palette(), m_fill));
        painter.strokePath(shape, QPen(primaryColor(palette(), m_outline), 0.5));
    }

private:
    double m_radius;
    double m_fill;
    double m_outline;
};

} // namespace

SettingsSymbolPicker::SettingsSymbolPicker(QString selectedSymbol, std::function<void(const QString&)> onSelect,
                                           QWidget* parent)
    : QWidget(parent)
    , m_selectedSymbol(std::move(selectedSymbol))
    , m_onSelect(std::move(onSelect))
    , m_search(new QLineEdit)
    , m_searchSymbol(new QLabel)
    , m_clear(new QToolButton)
    , m_status(new QLabel)
    , m_hoveredName(new QLabel)
    , m_copied(new QWidget)
    , m_copiedSymbolImage(new QLabel)
    , m_copiedText(new QLabel(translated("Copied")))
    , m_scroll(new QScrollArea)
    , m_grid(new Grid(*this)) {
    // The margins come from the default card style, the same one paintEvent draws, so the content
    // stays within the painted card.
    const SettingsStyle card;
    setContentsMargins(card.horizontalPadding, card.verticalPadding, card.horizontalPadding, card.verticalPadding);

    auto* searchRow = new FaintField(8, 0.05, 0.08);
    auto* searchLayout = new QHBoxLayout(searchRow);
    searchLayout->setContentsMargins(10, 7, 10, 7);
    searchLayout->setSpacing(8);
    //: Placeholder of the symbol picker's search field
    m_search->setPlaceholderText(translated("Search symbols"));
    m_search->setFrame(false);
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    m_clear->setAutoRaise(true);
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setAccessibleName(translated("Clear"));
    m_clear->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    m_clear->hide();
    searchLayout->addWidget(m_searchSymbol);
    searchLayout->addWidget(m_search, 1);
    searchLayout->addWidget(m_clear);

    auto* statusRow = new QHBoxLayout;
    statusRow->setContentsMargins(0, 0, 0, 0);
    // The count and the hovered name share one place; each fades in and out with the hover spring.
    auto* statusTexts = new QWidget;
    auto* statusStack = new QGridLayout(statusTexts);
    statusStack->setContentsMargins(0, 0, 0, 0);
    for (QLabel* text : {m_status, m_hoveredName}) {
        text->setTextFormat(Qt::PlainText);
        // showStatusTexts casts each label's graphics effect to this type, so a different effect
        // must not be installed here. The label owns the effect.
        text->setGraphicsEffect(new SettingsScaleEffect(text));
        // Both labels go into the same grid cell, so swapping them does not shift the row.
        statusStack->addWidget(text, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    }
    m_hoveredName->hide();
    m_nameShown = new SettingsMotion(0, this);
    m_nameShown->setObjectName(QStringLiteral("hoveredNameShown"));
    connect(m_nameShown, &SettingsMotion::valueChanged, this, &SettingsSymbolPicker::showStatusTexts);
    statusRow->addWidget(statusTexts);
    statusRow->addStretch(1);
    auto* copiedLayout = new QHBoxLayout(m_copied);
    copiedLayout->setContentsMargins(0, 0, 0, 0);
    copiedLayout->setSpacing(4);
    copiedLayout->addWidget(m_copiedSymbolImage);
    copiedLayout->addWidget(m_copiedText);
    m_copied->hide();
    m_copiedFade = new SettingsScaleEffect(m_copied);
    m_copied->setGraphicsEffect(m_copiedFade);
    m_copiedPresence = new SettingsMotion(0, this);
    m_copiedPresence->setObjectName(QStringLiteral("copiedPresence"));
    connect(m_copiedPresence, &SettingsMotion::valueChanged, this, &SettingsSymbolPicker::showCopiedMark);
    statusRow->addWidget(m_copied);

    auto* frame = new FaintField(10, 0.03, 0.06);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_grid);
    // The frame's faint fill shows through: the scroll area paints no background of its own.
    m_scroll->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget turns on the background fill of its widget, so this has to come after
    // that call.
    m_grid->setAutoFillBackground(false);
    frame->setMaximumHeight(maximumGridHeight);
    // Room for five columns of the greatest width: 5 * 54 + 12 = 282.
    m_scroll->setMinimumWidth(5 * maximumColumnWidth + 2 * gridPadding);
    frameLayout->addWidget(m_scroll);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    searchRow->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(searchRow);
    layout->addLayout(statusRow);
    layout->addWidget(frame, 1);
    // Room beyond the grid's 320 points stays below the card's content.
    layout->addStretch(0);

    // Clearing through the button changes the text too, so it takes this same path and restores
    // the whole list.
    connect(m_search, &QLineEdit::textChanged, this, [this] {
        m_clear->setVisible(!m_search->text().isEmpty());
        refilter();
    });
    connect(m_clear, &QToolButton::clicked, m_search, &QLineEdit::clear);
    // Comes last because it ends in updateStatus, which uses the labels, the grid and both motions
    // made above.
    recolour();
    updateStatus();
}

SettingsSymbolPicker::~SettingsSymbolPicker() = default;

// Drops names that end in one of the listed suffixes and sorts the rest. A suffix counts only at
// the very end of a name, with its dot.
QStringList SettingsSymbolPicker::offeredSymbols(QStringList names) {
    static const QLatin1String variants[] = {QLatin1String(".ar"),  QLatin1String(".hi"), QLatin1String(".ja"),
                                             QLatin1String(".ko"),  QLatin1String(".th"), QLatin1String(".zh"),
                                             QLatin1String(".rtl"), QLatin1String(".he"), QLatin1String(".km"),
                                             QLatin1String(".my"),  QLatin1String(".bn")};
    names.removeIf([](const QString& name) {
        return std::any_of(std::begin(variants), std::end(variants),
                           [&](QLatin1String suffix) { return name.endsWith(suffix); });
    });
    std::sort(names.begin(), names.end());
    return names;
}

QStringList SettingsSymbolPicker::filtered(const QStringList& names, const QString& searchText) {
    if (searchText.isEmpty()) return names;
    // Only the search text is lowered, so typing "HEART" finds "heart.fill". The match may lie
    // anywhere in a name, and the sorted order is kept.
    const QString needle = searchText.toLower();
    QStringList kept;
    for (const QString& name : names)
        if (name.contains(needle)) kept << name;
    return kept;
}

void SettingsSymbolPicker::setSelectedSymbol(const QString& symbol) {
    if (m_selectedSymbol == symbol) return;
    // The new name is stored before the motions start, so cells that have no motion are already
    // judged by it. Neither the signal nor the callback fires here; tap does that.
    const QString previous = std::exchange(m_selectedSymbol, symbol);
    m_grid->selectionMoved(previous, symbol);
    m_grid->update();
}

QWidget& SettingsSymbolPicker::grid() const {
    return *m_grid;
}

QStringList SettingsSymbolPicker::shownSymbols() const {
    return m_grid->names();
}

// Scrolls the cell into view as a side effect. The rectangle is in the grid's own coordinates, not
// those of the viewport, and is null for a name the filter has left out.
QRect SettingsSymbolPicker::cellRect(const QString& name) {
    const int index = int(m_grid->names().indexOf(name));
    if (index < 0) return {};
    const QRect cell = m_grid->cellRect(index);
    m_scroll->ensureVisible(cell.center().x(), cell.center().y(), 0, cellSide);
    return cell;
}

// Answers from the hover state, not from what is visible, so it is already right while the two
// labels are still fading.
QString SettingsSymbolPicker::statusText() const {
    return m_hoveredSymbol ? m_hoveredName->text() : m_status->text();
}

int SettingsSymbolPicker::drawnCellCount() const {
    return m_grid->drawnCells();
}

void SettingsSymbolPicker::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Loading waits until the card is first shown, so constructing a picker does not read the
    // catalogue.
    load();
}

void SettingsSymbolPicker::load() {
    // A list that came out empty is read again the next time the card shows.
    if (!m_allSymbols.isEmpty()) return;
    m_allSymbols = offeredSymbols(quayline::SymbolCatalog::names());
    // Goes through the filter so that text entered before the first show already applies.
    refilter();
}

void SettingsSymbolPicker::refilter() {
    m_grid->setNames(filtered(m_allSymbols, m_search->text()));
    updateStatus();
}

void SettingsSymbolPicker::hover(const std::optional<QString>& name) {
    if (m_hoveredSymbol == name) return;
    // Must run before the new name is stored, since it needs the old one to fade out.
    m_grid->hoverMoved(m_hoveredSymbol, name);
    m_hoveredSymbol = name;
    m_grid->update();
    updateStatus();
}

void SettingsSymbolPicker::tap(const QString& name) {
    // The signal marks a change of selection only, while the callback, the copy and the haptic
    // follow every click, including one on the selected cell.
    if (name != m_selectedSymbol) {
        setSelectedSymbol(name);
        Q_EMIT selectedSymbolChanged(name);
    }
    if (m_onSelect) m_onSelect(name);
    const SettingsKitServices& services = SettingsKit::services();
    if (services.pasteboard) services.pasteboard->writeText(name);
    if (services.haptics) services.haptics->perform(platform::HapticPattern::generic);
    m_copiedSymbol = name;
    updateStatus();
    // A later copy of another name keeps the mark; one of the same name does not extend it.
    SettingsKit::after(copiedMarkTime, this, [this, name] {
        // If A is clicked at 0 s and B at 1 s, A's timer at 1.5 s finds B and does nothing; B's
        // own timer ends the mark at 2.5 s.
        if (m_copiedSymbol != name) return;
        m_copiedSymbol.reset();
        updateStatus();
    });
}

void SettingsSymbolPicker::updateStatus() {
    // The name keeps the last one hovered while it fades out.
    if (m_hoveredSymbol) {
        m_hoveredName->setText(*m_hoveredSymbol);
        QFont mono = settingsFont(font(), 11, QFont::Normal);
        mono.setStyleHint(QFont::Monospace);
        mono.setFamily(QStringLiteral("monospace"));
        m_hoveredName->setFont(mono);
    }
    // Label palettes are derived again from the picker's on each call, which is how a palette
    // change reaches them through recolour.
    QPalette named = palette();
    named.setColor(QPalette::WindowText, primaryColor(palette(), 0.76));
    m_hoveredName->setPalette(named);
    //: Count of symbols in the symbol picker
    m_status->setText(QCoreApplication::translate("Tunewell", "%1 symbols").arg(m_grid->names().size()));
    m_status->setFont(settingsFont(font(), 11, QFont::Normal));
    QPalette counted = palette();
    counted.setColor(QPalette::WindowText, primaryColor(palette(), 0.62));
    m_status->setPalette(counted);
    // Each motion is only given its goal; the direct calls that follow bring the widgets in line
    // with its present value without waiting for a change signal.
    m_nameShown->animateTo(m_hoveredSymbol ? 1 : 0, SettingsTiming::spring(statusResponse));
    showStatusTexts();
    m_copiedPresence->animateTo(m_copiedSymbol ? 1 : 0, SettingsTiming::spring(copiedResponse));
    showCopiedMark();
}

void SettingsSymbolPicker::showStatusTexts() {
    // The spring may overshoot, while opacities have to stay between 0 and 1. At 0.3 the name
    // shows at 0.3 and the count at 0.7.
    const double named = std::clamp(m_nameShown->value(), 0.0, 1.0);
    const auto fade = [](QLabel* text, double shown) {
        static_cast<SettingsScaleEffect*>(text->graphicsEffect())->setOpacity(shown);
        text->setVisible(shown > 0);
    };
    fade(m_hoveredName, named);
    fade(m_status, 1 - named);
}

// "Copied" fades in and out with its spring.
void SettingsSymbolPicker::showCopiedMark() {
    const double presence = std::clamp(m_copiedPresence->value(), 0.0, 1.0);
    // Visible from the moment a name is copied, and afterwards until the fade has run out; testing
    // the name alone would cut the fade short.
    m_copied->setVisible(m_copiedSymbol.has_value() || presence > 0);
    // Grows from nothing about its centre as it fades in, and shrinks back as it goes.
    m_copiedFade->setScale(std::max(presence, 0.00001));
    m_copiedFade->setOpacity(presence);
}

// Pixmaps and icons carry their tint in the image, so they have to be rendered again for a new
// palette. The green of the copied mark is fixed.
void SettingsSymbolPicker::recolour() {
    const QColor tint = primaryColor(palette(), 0.68);
    m_searchSymbol->setPixmap(symbolPixmap(QStringLiteral("magnifyingglass"), 14, tint));
    m_clear->setIcon(quayline::SymbolCatalog::icon(QStringLiteral("xmark.circle.fill"), tint));
    const QColor green(0x34, 0xc7, 0x59);
    m_copiedSymbolImage->setPixmap(symbolPixmap(QStringLiteral("checkmark.circle.fill"), 12, green));
    QPalette copied = m_copiedText->palette();
    copied.setColor(QPalette::WindowText, green);
    m_copiedText->setPalette(copied);
    m_copiedText->setFont(settingsFont(font(), 11, QFont::Normal));
    // The cached images are keyed by colour, so those in the former colours would otherwise stay
    // in memory unused.
    m_grid->forgetImages();
    updateStatus();
}

void SettingsSymbolPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintSettingsStyle(painter, QRectF(rect()), SettingsStyle{}, palette());
}

void SettingsSymbolPicker::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // recolour sets palettes on child labels but not on the picker itself, so it does not trigger
    // this event again.
    if (event->type() == QEvent::PaletteChange) recolour();
}

} // namespace tunewell
