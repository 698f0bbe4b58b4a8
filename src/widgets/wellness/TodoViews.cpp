#include "widgets/wellness/TodoViews.h"

#include "core/SafeLocalizedFormat.h"
#include "kit/DockAccentColor.h"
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

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace quayline {

namespace {

QString todoText(const char* text) {
    return QCoreApplication::translate("Todo", text);
}

// A symbol button whose whole square takes clicks.
class SymbolButton : public QAbstractButton {
public:
    SymbolButton(QString symbol, QColor colour, QWidget* parent = nullptr)
        : QAbstractButton(parent)
        , m_symbol(std::move(symbol))
        , m_colour(colour) {
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    const QString& symbol() const { return m_symbol; }
    QSize sizeHint() const override {
        const int side = int(std::ceil(widgetTextSize(WidgetTextStyle::title3) * 1.2));
        return {side, side};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(isDown() ? 0.6 : 1);
        PanelSymbol::paint(painter, m_symbol, QRectF(rect()).adjusted(2, 2, -2, -2), m_colour);
    }

private:
    QString m_symbol;
    QColor m_colour;
};

} // namespace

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
        n = std::trunc((h - m + 0.08 * m) / (0.08 * m + 2 * line));
    } else if (arrangement() == Arrangement::wide) {
        const double line = scaledLineHeight(WidgetTextStyle::caption2, 0.85 * m);
        n = std::trunc((h - 0.14 * m + 0.04 * m) / (0.04 * m + line));
    }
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
        const double height = listed * line + (listed - 1) * spacing;
        double top = (size.height() - height) / 2;
        const double circle = 0.13 * m;
        const double stroke = std::max(0.025 * m, 1.0);
        for (int i = 0; i < listed; ++i) {
            painter.setPen(QPen(secondary, stroke));
            painter.setBrush(Qt::NoBrush);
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

void TodoLiveView::paint(QPainter& painter, const QSizeF& size) {
    TodoView shown = view();
    shown.layout.size = size;
    shown.paint(painter, QGuiApplication::palette());
}

TodoPanelContent::TodoPanelContent(TodoList items, TodoPanelActions actions, QWidget* parent)
    : QWidget(parent)
    , m_items(std::move(items))
    , m_actions(std::move(actions)) {
    auto* entry = new QWidget;
    auto* entryRow = new QHBoxLayout(entry);
    entryRow->setContentsMargins(0, 0, 0, 0);
    entryRow->setSpacing(8);
    auto* plus =
        new WidgetSymbolView(QStringLiteral("plus.circle.fill"), WidgetTextStyle::title3, WidgetForeground::primary);
    entryRow->addWidget(plus);
    m_field = new QLineEdit;
    //: Add field placeholder
    m_field->setPlaceholderText(todoText("New todo"));
    m_field->setFont(widgetFont(WidgetTextStyle::callout));
    m_field->setFrame(false);
    entryRow->addWidget(m_field, 1);
    connect(m_field, &QLineEdit::returnPressed, this, &TodoPanelContent::submit);
    auto* reader = new WidgetPanelFocusReader([this] { m_field->setFocus(Qt::OtherFocusReason); }, entry);
    reader->lower();

    auto* listBox = new QWidget;
    m_listHolder = new QVBoxLayout(listBox);
    m_listHolder->setContentsMargins(0, 0, 0, 0);
    m_listSection = new QWidget;
    auto* listSectionLayout = new QVBoxLayout(m_listSection);
    listSectionLayout->setContentsMargins(0, 0, 0, 0);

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
    rebuild();
}

void TodoPanelContent::setItems(TodoList items) {
    if (items == m_items) return;
    m_items = std::move(items);
    rebuild();
}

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
    if (title.isEmpty()) return;
    if (m_actions.add) m_actions.add(title);
    m_field->clear();
}

void TodoPanelContent::rebuild() {
    // The section is made again with its header: it is small, and rows come and go with the list.
    QLayout* holder = m_listSection->layout();
    // Later: a row's own click may have led here.
    while (QLayoutItem* item = holder->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_rowWidgets.clear();
    m_listSection->setVisible(!m_items.empty());
    m_clear->setVisible(TodoWidget::doneCount(m_items) > 0);
    if (m_items.empty()) return;
    const QColor accent = dockAccentColor(palette());
    const QColor secondary = widgetForeground(palette(), WidgetForeground::secondary);
    for (const QuickTodoItem& item : ordered(m_items)) {
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 4, 0, 4);
        rowLayout->setSpacing(8);
        auto* tick = new SymbolButton(item.done ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"),
                                      item.done ? accent : secondary);
        //: Tick button of a todo
        tick->setAccessibleName(todoText("Done"));
        auto* title = new QLabel(item.title);
        title->setTextFormat(Qt::PlainText);
        title->setWordWrap(true);
        QFont font = widgetFont(WidgetTextStyle::callout);
        font.setStrikeOut(item.done);
        title->setFont(font);
        QPalette titlePalette = title->palette();
        titlePalette.setColor(QPalette::WindowText, widgetForeground(palette(), item.done ? WidgetForeground::secondary
                                                                                          : WidgetForeground::primary));
        title->setPalette(titlePalette);
        auto* remove = new SymbolButton(QStringLiteral("xmark.circle.fill"),
                                        widgetForeground(palette(), WidgetForeground::tertiary));
        //: Delete button help
        remove->setToolTip(todoText("Delete"));
        remove->setAccessibleName(todoText("Delete"));
        rowLayout->addWidget(tick);
        rowLayout->addWidget(title, 1);
        rowLayout->addSpacing(4);
        rowLayout->addWidget(remove);
        const QUuid id = item.id;
        connect(tick, &QAbstractButton::clicked, this, [this, id] {
            if (m_actions.toggle) m_actions.toggle(id);
        });
        connect(remove, &QAbstractButton::clicked, this, [this, id] {
            if (m_actions.remove) m_actions.remove(id);
        });
        m_rowWidgets.append(row);
    }
    auto* list = new CalendarFamilyBoundedList(int(m_rowWidgets.size()), 9, 300, m_rowWidgets);
    holder->addWidget(new WidgetPanelSection(headerText(), false, list));
}

TodoPanel::TodoPanel(std::shared_ptr<TodoStore> store, QWidget* parent)
    : QWidget(parent)
    , m_store(std::move(store)) {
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
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);
    connect(m_store.get(), &WidgetStateStoreBase::valueChanged, this,
            [this] { m_content->setItems(m_store->value()); });
}

} // namespace quayline
