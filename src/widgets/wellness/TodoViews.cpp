#include "widgets/wellness/TodoViews.h"

#include "core/SafeLocalizedFormat.h"
#include "kit/DockAccentColor.h"
#include "kit/PanelSectionHeaderText.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetEmptyState.h"
#include "kit/WidgetPanelFocusReader.h"
#include "kit/WidgetRestingGlyph.h"
#include "widgets/calendar/CalendarFamilyEventHero.h"
#include "widgets/calendar/CalendarFamilyViews.h"
#include "widgets/clocks/FocusRing.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"
#include "widgets/framework/WidgetGaugeRing.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"
#include "widgets/wellness/WellnessFace.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTextLayout>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

QString todoText(const char* text) {
    return QCoreApplication::translate("Todo", text);
}

// A symbol in the accent colour, as tall as a line of its style.
class AccentSymbolView : public WidgetSymbolView {
public:
    AccentSymbolView(const QString& name, WidgetTextStyle style)
        : WidgetSymbolView(name, style, WidgetForeground::primary) {}

protected:
    // The accent is read from the palette at paint time, so the primary foreground handed to the
    // base class plays no part in this drawing.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const WidgetRestingGlyph glyph{name(), edge(), std::nullopt, dockAccentColor(palette())};
        glyph.paint(painter, QRectF(rect()), palette());
    }
};

} // namespace

// Long shapes need a main axis of more than 1.5 times the shorter side. A horizontal 120 x 48 slot
// gives 120 > 72 and so wide; a vertical 48 x 120 slot gives tall, as 120 > 57.6. A horizontal
// slot that is higher than wide stays a ring, because its main axis is then the shorter side
// itself. The other methods rely on this: in tall, m is the width, and in wide, m is the height.
TodoView::Arrangement TodoView::arrangement() const {
    if (items.empty()) return Arrangement::empty;
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double m = std::min(w, h);
    const double along = layout.isVertical ? h : w;
    if (along <= 1.5 * m) return Arrangement::ring;
    return h > 1.2 * w ? Arrangement::tall : Arrangement::wide;
}

double TodoView::ringSide() const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double m = std::min(w, h);
    const double along = layout.isVertical ? h : w;
    switch (arrangement()) {
    case Arrangement::tall:
        return 0.72 * m;
    case Arrangement::wide:
        // A wide slot gets the larger ring once there is room for text beside it: at a height of
        // 50, a width of 120 gives 0.58 * 50 = 29, and a width of 130 gives 35.
        return (along > 2.5 * m ? 0.70 : 0.58) * m;
    default:
        return 0.84 * m;
    }
}

int TodoView::listedCount() const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double m = std::min(w, h);
    double n = 1;
    if (arrangement() == Arrangement::tall) {
        const double line = scaledLineHeight(WidgetTextStyle::caption2, 0.8 * m);
        // Each item takes two lines plus a gap of 0.08 m, and the ring with its margins is counted
        // as m. The last item needs no gap after it, so one gap is added back to the space. With m
        // = 50, h = 150 and a line of 12 this is (100 + 4) / (4 + 24) = 3.7, so 3 items.
        n = std::trunc((h - m + 0.08 * m) / (0.08 * m + 2 * line));
    } else if (arrangement() == Arrangement::wide) {
        const double line = scaledLineHeight(WidgetTextStyle::caption2, 0.85 * m);
        // The same count for single lines, with 0.14 m kept free in the height and one gap of 0.04
        // m added back. With h = m = 50 and a line of 12: 45 / 14 = 3.2, so 3 items.
        n = std::trunc((h - 0.14 * m + 0.04 * m) / (0.04 * m + line));
    }
    // A slot without height may yield 0 / 0 here, and converting a NaN or a too large double to
    // int is undefined. Hence the finite test and the cap at 1000 come before the conversion. A
    // slot too short for one item still reports 1.
    return std::isfinite(n) ? std::max(1, int(std::min(n, 1000.0))) : 1;
}

void TodoView::paint(QPainter& painter, const QPalette& palette) const {
    const Arrangement shape = arrangement();
    if (shape == Arrangement::empty) {
        //: To-do widget empty state
        WidgetEmptyState{QStringLiteral("plus.circle"), todoText("Add a todo"), layout}.paint(painter, QPointF(0, 0),
                                                                                              palette);
        return;
    }
    const QSizeF size = layout.size;
    const double m = std::min(size.width(), size.height());
    const TodoList open = TodoWidget::openItems(items);
    const QColor primary = widgetForeground(palette, WidgetForeground::primary);
    const QColor secondary = widgetForeground(palette, WidgetForeground::secondary);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Items exist by this point, so an empty open list means that everything is done: the ring
    // turns green and a checkmark takes the place of the count. With 3 of 4 items done the ring is
    // filled to 0.75 and shows 1. The stroke stops shrinking at 3, which is reached at a side of
    // 30.
    const auto drawRing = [&](const QRectF& square) {
        const double s = square.width();
        const WidgetGaugeRing ring{TodoWidget::doneFraction(items), std::max(0.1 * s, 3.0),
                                   open.empty() ? focusGreen() : dockAccentColor(palette), 0.15};
        ring.paint(painter, square, palette);
        if (open.empty()) {
            const double check = 0.36 * s;
            PanelSymbol::paint(painter, QStringLiteral("checkmark"),
                               QRectF(square.center() - QPointF(check / 2, check / 2), QSizeF(check, check)),
                               focusGreen());
            return;
        }
        const QFont font = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::callout, 1.1 * s), QFont::Bold);
        paintFittedLine(painter, square.adjusted(0.2 * s, 0.2 * s, -0.2 * s, -0.2 * s),
                        QLocale().toString(qint64(open.size())), font, primary, Qt::AlignCenter, 0.5);
    };
    const double s = ringSide();
    // This is 0 when everything is done. The tall list then draws no titles, and the wide shape
    // leaves with its own text before it computes a height from listed - 1.
    const int listed = std::min<int>(listedCount(), int(open.size()));
    switch (shape) {
    case Arrangement::ring:
        drawRing(QRectF((size.width() - s) / 2, (size.height() - s) / 2, s, s));
        break;
    case Arrangement::tall: {
        const double pad = 0.1 * m;
        drawRing(QRectF((size.width() - s) / 2, pad, s, s));
        const QFont font = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, 0.8 * m), QFont::Medium);
        const double line = QFontMetricsF(font).lineSpacing();
        double top = pad + s + 0.1 * m;
        // listedCount works from a nominal line height, whereas this loop steps by the metrics of
        // the real font. The test on top and the clamped height below keep the titles above the
        // bottom margin when the two differ.
        for (int i = 0; i < listed && top < size.height() - pad; ++i) {
            const QRectF rect(pad, top, size.width() - 2 * pad, std::min(2 * line, size.height() - pad - top));
            paintWrappedLines(painter, rect, open[std::size_t(i)].title, font, primary, 2);
            top += 2 * line + 0.08 * m;
        }
        break;
    }
    case Arrangement::wide: {
        const double margin = 0.12 * m;
        drawRing(QRectF(margin, (size.height() - s) / 2, s, s));
        const double left = margin + s + 0.14 * m;
        const double width = size.width() - margin - left;
        if (open.empty()) {
            //: To-do tile when every item is done
            const QFont font = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption, m), QFont::DemiBold);
            paintFittedLine(painter, QRectF(left, 0, width, size.height()), todoText("All done"), font, secondary,
                            Qt::AlignLeft | Qt::AlignVCenter, 0.6);
            break;
        }
        const QFont font = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, 0.85 * m), QFont::Medium);
        const double line = lineHeight(font);
        const double spacing = 0.04 * m;
        // There is one gap fewer than there are lines. Three lines of 12 with m = 50 take 36 + 4 =
        // 40, so in a height of 50 the block starts at 5.
        const double height = listed * line + (listed - 1) * spacing;
        double top = (size.height() - height) / 2;
        const double circle = 0.13 * m;
        const double stroke = std::max(0.025 * m, 1.0);
        for (int i = 0; i < listed; ++i) {
            painter.setPen(QPen(secondary, stroke));
            painter.setBrush(Qt::NoBrush);
            // QPainter centres a stroke on its path. Moving the path in by half the stroke keeps
            // the outline within the square of side circle.
            painter.drawEllipse(QRectF(left, top + (line - circle) / 2, circle, circle)
                                    .adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2));
            const double textLeft = left + circle + 0.06 * m;
            paintFittedLine(painter, QRectF(textLeft, top, size.width() - margin - textLeft, line),
                            open[std::size_t(i)].title, font, primary, Qt::AlignLeft | Qt::AlignVCenter, 0.8);
            top += line + spacing;
        }
        break;
    }
    case Arrangement::empty:
        break;
    }
    painter.restore();
}

TodoLiveView::TodoLiveView(const BuiltInWidgetContext& context, std::shared_ptr<TodoStore> store, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_context(context)
    , m_store(std::move(store)) {
    connect(m_store.get(), &WidgetStateStoreBase::valueChanged, this, &BuiltInWidgetFace::repaintRequested);
}

// The view takes its items and orientation from the store and the context, but its size from the
// caller, so the proportions follow the area really being painted.
void TodoLiveView::paint(QPainter& painter, const QSizeF& size) {
    TodoView shown = view();
    shown.layout.size = size;
    shown.paint(painter, QGuiApplication::palette());
}

TodoRowsView::TodoRowsView(TodoPanelActions actions, QWidget* parent)
    : PaintedRowsView(parent)
    , m_actions(std::move(actions)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    //: The list of todos, for assistive technology
    setAccessibleName(todoText("Todos"));
}

// Replaces the rows and lays them out anew. Besides the items it stores each title's width on a
// single line, which is what layOut compares with the space to choose between one and two lines.
void TodoRowsView::setItems(TodoList ordered) {
    const QFont font = widgetFont(WidgetTextStyle::callout);
    const QFontMetricsF metrics(font);
    // A row that stays keeps its measure: a tick re-lays the list without measuring every title again.
    QHash<QUuid, const Row*> kept;
    kept.reserve(qsizetype(m_rows.size()));
    for (const Row& row : m_rows)
        kept.insert(row.item.id, &row);
    std::vector<Row> rows;
    rows.reserve(ordered.size());
    for (QuickTodoItem& item : ordered) {
        // The pointers in kept lead into m_rows, so m_rows must stay untouched until this loop
        // ends; the new rows grow in a separate vector. An unknown id yields null. The title is
        // compared too, since a changed title under the same id needs a new measure.
        const Row* same = kept.value(item.id);
        const double width = same && same->item.title == item.title
                                 ? same->titleWidth
                                 : metrics.horizontalAdvance(item.title.left(shownTitleLimit));
        // The item is moved from here, so its title has to be measured before this line.
        rows.push_back({std::move(item), width});
    }
    m_rows = std::move(rows);
    // Without this reset layOut would return early at an unchanged width and leave the tops of the
    // old rows, whose number may no longer match.
    m_laidOutWidth = -1;
    layOut(width());
    updateGeometry();
    update();
    // The keyboard stays at the same place in the list when its row is ticked away or deleted.
    rowsChanged(currentRow());
}

QString TodoRowsView::rowTitle(int row) const {
    return row >= 0 && row < rowCount() ? m_rows[std::size_t(row)].item.title.left(shownTitleLimit) : QString();
}

bool TodoRowsView::rowChecked(int row) const {
    return row >= 0 && row < rowCount() && m_rows[std::size_t(row)].item.done;
}

// The id is copied out of the row because the callback can lead through the store back to
// setItems, which replaces m_rows. A reference into the row could dangle by then. Part::none does
// nothing, and neither does a callback that isn't set.
void TodoRowsView::activate(int row, Part part) {
    if (row < 0 || row >= rowCount()) return;
    // The action may change the list and so these rows; it comes last.
    const QUuid id = m_rows[std::size_t(row)].item.id;
    if (part == Part::toggle && m_actions.toggle) m_actions.toggle(id);
    if (part == Part::remove && m_actions.remove) m_actions.remove(id);
}

int TodoRowsView::side() const {
    return int(std::ceil(widgetTextSize(WidgetTextStyle::title3) * 1.2));
}

int TodoRowsView::titleLeft() const {
    return side() + 8;
}

// With a side of 24 and a width of 280 the title starts at 32 and gets 280 - 32 - 4 - 24 = 220, so
// it ends 4 before the delete mark at 256. The floor of 1 keeps the width positive in a very
// narrow view.
int TodoRowsView::titleWidth(int width) const {
    // Tick, spacing, title, at least 4 of space, the delete mark.
    return std::max(1, width - titleLeft() - 4 - side());
}

// The heights of a row of one line and of two, padding included.
std::pair<int, int> TodoRowsView::rowHeights() const {
    const double line = QFontMetricsF(widgetFont(WidgetTextStyle::callout)).height();
    return {8 + std::max(side(), int(std::ceil(line))), 8 + std::max(side(), int(std::ceil(2 * line)))};
}

// Builds running tops with one entry more than there are rows, so that a row's height is the
// difference of two neighbours. Rows of one, two and one line with heights 32 and 42 give 0, 32,
// 74, 106. The width serves as the cache key, which makes repeated calls from paint and resize
// cheap.
void TodoRowsView::layOut(int width) {
    if (width == m_laidOutWidth) return;
    m_laidOutWidth = width;
    const auto [one, two] = rowHeights();
    const int available = titleWidth(width);
    m_tops.assign(1, 0);
    m_tops.reserve(m_rows.size() + 1);
    for (const Row& row : m_rows)
        m_tops.push_back(m_tops.back() + (row.titleWidth > available ? two : one));
}

QRect TodoRowsView::rowRect(int row) const {
    // Before the first layout m_tops holds a lone 0, so there is no geometry to hand out yet.
    if (row < 0 || row >= rowCount() || m_laidOutWidth < 0) return {};
    return QRect(0, m_tops[std::size_t(row)], width(), m_tops[std::size_t(row) + 1] - m_tops[std::size_t(row)]);
}

QRect TodoRowsView::tickRect(int row) const {
    const QRect area = rowRect(row);
    if (area.isEmpty()) return {};
    return QRect(0, area.center().y() - side() / 2, side(), side());
}

QRect TodoRowsView::deleteRect(int row) const {
    const QRect area = rowRect(row);
    if (area.isEmpty()) return {};
    // QRect::right() is the last column inside the rectangle, hence the + 1. For a width of 280
    // and a side of 24 the mark starts at 279 + 1 - 24 = 256 and ends flush with the edge.
    return QRect(area.right() + 1 - side(), area.center().y() - side() / 2, side(), side());
}

QSize TodoRowsView::sizeHint() const {
    const int width = std::max(this->width(), 240);
    return {width, heightForWidth(width)};
}

// Answers for a width that may differ from the current one, so it adds the heights up without
// touching m_tops; hit testing and painting go on using the real layout. The choice between one
// and two lines must stay the same as in layOut, or the view would get a height that its rows
// don't fill.
int TodoRowsView::heightForWidth(int width) const {
    if (width == m_laidOutWidth) return m_tops.back();
    const auto [one, two] = rowHeights();
    const int available = titleWidth(width);
    int height = 0;
    for (const Row& row : m_rows)
        height += row.titleWidth > available ? two : one;
    return height;
}

int TodoRowsView::rowAt(int y) const {
    if (m_rows.empty() || y < 0 || y >= m_tops.back()) return -1;
    // Finds the first top beyond y; the row before it contains y. With tops 0, 32, 74, 106, y = 31
    // gives row 0 and y = 32 gives row 1. At 106, the total height, the test above has already
    // returned -1.
    return int(std::upper_bound(m_tops.begin(), m_tops.end(), y) - m_tops.begin()) - 1;
}

// The row is reported even when the part is none, as for a point on the title; it is -1 outside
// the rows.
TodoRowsView::Part TodoRowsView::partAt(const QPoint& position, int* row) const {
    *row = rowAt(position.y());
    if (*row < 0) return Part::none;
    if (tickRect(*row).contains(position)) return Part::toggle;
    if (deleteRect(*row).contains(position)) return Part::remove;
    return Part::none;
}

void TodoRowsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut(width());
}

void TodoRowsView::paintEvent(QPaintEvent* event) {
    // Brings the tops up to date before they are used to find the exposed rows; at an unchanged
    // width this returns at once.
    layOut(width());
    m_paintedRows = 0;
    // Nothing to draw below the last row.
    const int first = rowAt(std::max(0, event->rect().top()));
    if (first < 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = dockAccentColor(palette());
    const QColor primary = widgetForeground(palette(), WidgetForeground::primary);
    const QColor secondary = widgetForeground(palette(), WidgetForeground::secondary);
    const QColor tertiary = widgetForeground(palette(), WidgetForeground::tertiary);
    QFont font = widgetFont(WidgetTextStyle::callout);
    const QFontMetricsF metrics(font);
    const int available = titleWidth(width());
    // Starts at the row under the top of the exposed area and stops at the first row that begins
    // below it. With tops 0, 32, 74, 106 and an exposed area from 40 to 80, rows 1 and 2 are
    // drawn.
    for (int i = first; i < rowCount() && m_tops[std::size_t(i)] <= event->rect().bottom(); ++i) {
        const Row& row = m_rows[std::size_t(i)];
        const bool done = row.item.done;
        ++m_paintedRows;
        // Only a prefix of a long title can show in two lines.
        const QString title = row.item.title.left(shownTitleLimit);
        painter.setOpacity(isPressed(i, Part::toggle) ? 0.6 : 1);
        PanelSymbol::paint(painter, done ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"),
                           QRectF(tickRect(i)).adjusted(2, 2, -2, -2), done ? accent : secondary);
        painter.setOpacity(isPressed(i, Part::remove) ? 0.6 : 1);
        PanelSymbol::paint(painter, QStringLiteral("xmark.circle.fill"), QRectF(deleteRect(i)).adjusted(2, 2, -2, -2),
                           tertiary);
        painter.setOpacity(1);
        // Two lines at most, the second cut short with an ellipsis.
        const QRect area = rowRect(i);
        // This must be the same test that layOut uses, otherwise two lines could be drawn into a
        // row with the height of one.
        const int lines = row.titleWidth > available ? 2 : 1;
        const double textHeight = lines * metrics.height();
        const QRectF textRect(titleLeft(), area.top() + (area.height() - textHeight) / 2, available, textHeight);
        // The font object is shared by the rows, so strike-out is set both ways; otherwise an open
        // row after a done one would be struck through as well.
        font.setStrikeOut(done);
        painter.setFont(font);
        painter.setPen(done ? secondary : primary);
        if (lines == 1) {
            painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
        } else {
            QTextLayout layout(title, font);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            line.setLineWidth(available);
            // The layout breaks the first line at the available width, and rest is the index where
            // the remaining text begins. If "Buy milk and bread" breaks before "and", rest is 9
            // and the tail is "and bread". Trimming removes blanks at the break, which would
            // indent the second line.
            const int rest = line.isValid() ? line.textStart() + line.textLength() : 0;
            layout.endLayout();
            line.draw(&painter, textRect.topLeft());
            const QString tail = metrics.elidedText(title.mid(rest).trimmed(), Qt::ElideRight, available);
            painter.drawText(QRectF(textRect.left(), textRect.top() + metrics.height(), available, metrics.height()),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, tail);
        }
        // The focus ring goes around the tick of the current row, and just while this view has the
        // keyboard.
        if (hasFocus() && i == currentRow()) {
            painter.setPen(QPen(withOpacity(accent, 0.8), 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QRectF(tickRect(i)).adjusted(1, 1, -1, -1));
        }
    }
}

bool TodoRowsView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        int row = -1;
        if (partAt(help->pos(), &row) == Part::remove) {
            //: Delete button help
            QToolTip::showText(help->globalPos(), todoText("Delete"), this, deleteRect(row));
        } else {
            QToolTip::hideText();
            // Ignoring the event lets Qt offer it to the parent widget, even though true is
            // returned.
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

TodoPanelContent::TodoPanelContent(TodoList items, TodoPanelActions actions, QWidget* parent)
    : QWidget(parent)
    , m_items(std::move(items))
    , m_actions(std::move(actions)) {
    auto* entry = new QWidget;
    auto* entryRow = new QHBoxLayout(entry);
    entryRow->setContentsMargins(0, 0, 0, 0);
    entryRow->setSpacing(8);
    auto* plus = new AccentSymbolView(QStringLiteral("plus.circle.fill"), WidgetTextStyle::title3);
    entryRow->addWidget(plus);
    m_field = new QLineEdit;
    //: Add field placeholder
    m_field->setPlaceholderText(todoText("New todo"));
    m_field->setFont(widgetFont(WidgetTextStyle::callout));
    m_field->setFrame(false);
    entryRow->addWidget(m_field, 1);
    connect(m_field, &QLineEdit::returnPressed, this, &TodoPanelContent::submit);
    auto* reader = new WidgetPanelFocusReader([this] { m_field->setFocus(Qt::OtherFocusReason); }, entry);
    // Puts the reader at the bottom of the entry's stack, so it doesn't cover the symbol and the
    // field.
    reader->lower();

    m_listSection = new QWidget;
    auto* listSectionLayout = new QVBoxLayout(m_listSection);
    listSectionLayout->setContentsMargins(0, 0, 0, 0);
    m_rows = new TodoRowsView(m_actions, this);
    // The rows view belongs to no layout yet; rebuild places and shows it once there is a first
    // item.
    m_rows->hide();

    //: Button that removes completed todos
    m_clear = new QPushButton(todoText("Clear Completed"));
    m_clear->setFont(widgetFont(WidgetTextStyle::callout));
    connect(m_clear, &QPushButton::clicked, this, [this] {
        if (m_actions.clearCompleted) m_actions.clearCompleted();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new WidgetPanel(280, 360, std::nullopt, std::nullopt,
                                      {new WidgetPanelSection(std::nullopt, false, entry), m_listSection, m_clear}));
    // Has to come last, since it uses the list section, the rows and the button made above.
    rebuild();
}

void TodoPanelContent::setItems(TodoList items) {
    // An unchanged list causes no new layout and no repaint.
    if (items == m_items) return;
    m_items = std::move(items);
    rebuild();
}

// For A done, B open, C done, D open the result is B, D, A, C.
TodoList TodoPanelContent::ordered(const TodoList& items) {
    TodoList shown = TodoWidget::openItems(items);
    for (const QuickTodoItem& item : items)
        if (item.done) shown.push_back(item);
    return shown;
}

QString TodoPanelContent::headerText() const {
    return SafeLocalizedFormat::format("%lld left", qint64(TodoWidget::openItems(m_items).size()));
}

void TodoPanelContent::submit() {
    const QString title = m_field->text().trimmed();
    // An entry of blanks alone is left in the field and reaches no callback.
    if (title.isEmpty()) return;
    if (m_actions.add) m_actions.add(title);
    m_field->clear();
}

// Brings the panel in line with m_items. The section around the rows is made when the first item
// arrives, and again when the count crosses the threshold: 9 rows stand in full, 10 scroll.
void TodoPanelContent::rebuild() {
    m_listSection->setVisible(!m_items.empty());
    m_clear->setVisible(TodoWidget::doneCount(m_items) > 0);
    m_rows->setItems(ordered(m_items));
    const bool scrolls = int(m_items.size()) > scrollThreshold;
    // m_section and m_list are set together below, so a section guarantees a list to ask.
    if (m_section && m_list->scrolls() == scrolls) {
        // The same list stays, scrolled where it was: only the count in its header changes.
        if (auto* header = qobject_cast<PanelSectionHeaderText*>(m_section->headerRow()))
            header->setTitle(headerText());
        return;
    }
    if (m_items.empty() && !m_section) return;
    // The list starts or stops scrolling: its section is made again around the one rows view, which keeps its
    // focus.
    const bool focused = m_rows->hasFocus();
    m_rows->hide();
    // Takes the rows out of the old section. As its descendant they would be destroyed along with
    // it.
    m_rows->setParent(this);
    if (m_section) {
        // The old section lives on until the event loop deletes it; hidden, it isn't seen beside
        // the new one.
        m_section->hide();
        // Later: a click in the rows may have led here.
        m_section->deleteLater();
    }
    m_list = new CalendarFamilyBoundedList(int(m_items.size()), scrollThreshold, 300, {m_rows});
    // Keeps the scroll area from taking the focus, so the keyboard goes to the rows inside it.
    if (QScrollArea* scroll = m_list->scrollArea()) scroll->setFocusPolicy(Qt::NoFocus);
    m_section = new WidgetPanelSection(headerText(), false, m_list);
    m_listSection->layout()->addWidget(m_section);
    m_rows->show();
    if (focused) m_rows->setFocus(Qt::OtherFocusReason);
}

TodoPanel::TodoPanel(std::shared_ptr<TodoStore> store, QWidget* parent)
    : QWidget(parent)
    , m_store(std::move(store)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

TodoPanelContent* TodoPanel::content() {
    if (m_content) return m_content;
    // The callbacks hold the store weakly, so they don't prolong its life; once it is gone they do
    // nothing. The panel's own shared pointer keeps it alive while the panel exists.
    const std::weak_ptr<TodoStore> weak = m_store;
    TodoPanelActions actions;
    actions.add = [weak](const QString& title) {
        if (const auto store = weak.lock()) TodoWidget::add(*store, title, wellnessNow());
    };
    actions.toggle = [weak](const QUuid& id) {
        if (const auto store = weak.lock()) TodoWidget::toggle(*store, id);
    };
    actions.remove = [weak](const QUuid& id) {
        if (const auto store = weak.lock()) TodoWidget::remove(*store, id);
    };
    actions.clearCompleted = [weak] {
        if (const auto store = weak.lock()) TodoWidget::clearCompleted(*store);
    };
    m_content = new TodoPanelContent(m_store->value(), std::move(actions));
    layout()->addWidget(m_content);
    // Connected after m_content is set, because the handler uses it without a test. With the panel
    // as context, the connection ends when the panel is destroyed.
    connect(m_store.get(), &WidgetStateStoreBase::valueChanged, this,
            [this] { m_content->setItems(m_store->value()); });
    return m_content;
}

void TodoPanel::showEvent(QShowEvent* event) {
    // Later shows get the existing content back, so an unfinished entry survives hiding the panel.
    content();
    QWidget::showEvent(event);
}

} // namespace quayline
