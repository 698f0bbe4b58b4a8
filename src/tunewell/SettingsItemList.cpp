#include "tunewell/SettingsItemList.h"
#include "core/ThemeFileIcon.h"

#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsMotion.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace tunewell {

// One row of the list around the owner's content: it takes the clicks that select, the drags that reorder and the
// context menu that removes, and paints the selection.
class SettingsItemList::RowHolder : public QWidget {
public:
    RowHolder(SettingsItemList& list, const QString& identifier, QByteArray key, QWidget* content)
        : m_list(list)
        , m_identifier(identifier)
        , m_key(std::move(key))
        , m_highlight(new SettingsMotion(0, this)) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        if (content) layout->addWidget(content);
        m_content = content;
        m_highlight->jumpTo(shouldHighlight() ? 1 : 0);
        connect(m_highlight, &SettingsMotion::valueChanged, this, [this] { update(); });
    }

    const QString& identifier() const { return m_identifier; }
    const QByteArray& key() const { return m_key; }
    QWidget* content() const { return m_content; }
    int offset() const { return int(m_list.m_items.indexOf(m_identifier)); }
    double highlight() const { return m_highlight->value(); }
    bool shouldHighlight() const { return m_list.m_selects && m_list.m_selection == m_identifier; }
    // The selection comes and goes on a short spring.
    void followSelection() {
        const double target = shouldHighlight() ? 1 : 0;
        if (m_highlight->target() != target)
            m_highlight->animateTo(target, SettingsTiming::spring(SettingsItemList::selectionResponse, 0.85));
    }

protected:
    bool event(QEvent* event) override {
        // Only a fitting list keeps row heights: a filling one does not ask for them.
        if (event->type() == QEvent::LayoutRequest && m_list.m_sizing == SettingsItemListSizing::fitToRows)
            m_list.recordRowHeight(m_identifier, sizeHint().height());
        return QWidget::event(event);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
        m_pressPoint = event->position().toPoint();
        m_pressed = true;
        m_dragging = false;
        // The delete command goes to the list the row belongs to.
        m_list.setFocus(Qt::MouseFocusReason);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!m_pressed) return;
        if (!m_dragging && (event->position().toPoint() - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
            m_dragging = true;
            setCursor(Qt::ClosedHandCursor);
        }
        if (m_dragging) m_list.dragMoved(offset(), mapTo(m_list.m_rowsArea, event->position().toPoint()).y());
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || !m_pressed) return QWidget::mouseReleaseEvent(event);
        m_pressed = false;
        if (m_dragging) {
            m_dragging = false;
            unsetCursor();
            const int releaseY = mapTo(m_list.m_rowsArea, event->position().toPoint()).y();
            m_list.dragFinished(offset(), releaseY);
            return;
        }
        if (rect().contains(event->position().toPoint())) m_list.select(m_identifier);
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        if (!m_list.deletes()) return QWidget::contextMenuEvent(event);
        m_list.showContextMenu(m_identifier, event->globalPos());
    }
    void paintEvent(QPaintEvent*) override {
        const double shown = m_highlight->value();
        if (shown <= 0) return;
        QPainter painter(this);
        QColor accent = palette().color(QPalette::Highlight);
        accent.setAlphaF(0.16 * std::min(1.0, shown));
        painter.fillRect(rect(), accent);
    }

private:
    SettingsItemList& m_list;
    QString m_identifier;
    QByteArray m_key;
    SettingsMotion* m_highlight;
    QWidget* m_content = nullptr;
    QPoint m_pressPoint;
    bool m_pressed = false;
    bool m_dragging = false;
};

SettingsItemList::SettingsItemList(SettingsItemListSizing sizing, MoveHandler onMove, RowBuilder row, QWidget* parent)
    : QWidget(parent)
    , m_sizing(sizing)
    , m_onMove(std::move(onMove))
    , m_row(std::move(row))
    , m_dropIndicator(new QWidget)
    , m_rowsArea(new QWidget)
    , m_rows(new QVBoxLayout(m_rowsArea))
    , m_layout(new QVBoxLayout(this)) {
    setFocusPolicy(Qt::ClickFocus);
    // Where dragged rows will land: an accent line between two rows, above the rows themselves.
    m_dropIndicator->setParent(m_rowsArea);
    m_dropIndicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dropIndicator->setAutoFillBackground(true);
    QPalette indicator = m_dropIndicator->palette();
    indicator.setColor(QPalette::Window, accentColor(palette()));
    m_dropIndicator->setPalette(indicator);
    m_dropIndicator->hide();
    m_layout->setContentsMargins(1, 1, 1, 1);
    m_layout->setSpacing(0);
    m_rows->setContentsMargins(0, 4, 0, 4);
    m_rows->setSpacing(0);
    if (m_sizing == SettingsItemListSizing::fill) {
        m_scroll = new QScrollArea;
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->viewport()->setAutoFillBackground(false);
        m_rows->addStretch(1);
        m_scroll->setWidget(m_rowsArea);
        m_layout->addWidget(m_scroll, 1);
    } else {
        m_layout->addWidget(m_rowsArea);
    }
    rebuild();
}

QWidget* SettingsItemList::rowContent(int offset) const {
    if (offset < 0 || offset >= m_rows->count()) return nullptr;
    auto* holder = dynamic_cast<RowHolder*>(m_rows->itemAt(offset)->widget());
    return holder ? holder->content() : nullptr;
}

void SettingsItemList::setItems(const QStringList& identifiers) {
    m_items = identifiers;
    rebuild();
}

void SettingsItemList::setDeleteHandler(DeleteHandler onDelete) {
    m_onDelete = std::move(onDelete);
}

void SettingsItemList::removeItem(const QString& identifier) {
    const qsizetype offset = m_items.indexOf(identifier);
    if (offset < 0 || !m_onDelete) return;
    m_onDelete({int(offset)});
}

void SettingsItemList::deleteSelection() {
    if (m_selects && m_selection) removeItem(*m_selection);
}

void SettingsItemList::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && m_onDelete && m_selects &&
        m_selection && m_items.contains(*m_selection)) {
        deleteSelection();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SettingsItemList::setSelectionEnabled(bool enabled) {
    m_selects = enabled;
    highlightSelection();
}

void SettingsItemList::setSelection(const std::optional<QString>& identifier) {
    m_selection = identifier;
    highlightSelection();
}

void SettingsItemList::highlightSelection() {
    for (int offset = 0; offset < m_rows->count(); ++offset)
        if (auto* holder = dynamic_cast<RowHolder*>(m_rows->itemAt(offset)->widget())) holder->followSelection();
}

double SettingsItemList::selectionHighlight(const QString& identifier) const {
    for (int offset = 0; offset < m_rows->count(); ++offset)
        if (const auto* holder = dynamic_cast<const RowHolder*>(m_rows->itemAt(offset)->widget());
            holder && holder->identifier() == identifier)
            return holder->highlight();
    return 0;
}

void SettingsItemList::select(const QString& identifier) {
    if (!m_selects || m_selection == identifier) return;
    setSelection(identifier);
    Q_EMIT selectionChanged(m_selection);
}

void SettingsItemList::setEmptyState(QWidget* emptyState) {
    delete m_emptyState;
    m_emptyState = emptyState;
    if (m_emptyState) m_layout->insertWidget(1, m_emptyState, m_sizing == SettingsItemListSizing::fill ? 1 : 0);
    rebuild();
}

void SettingsItemList::setAddControl(QWidget* addControl) {
    delete m_addControl;
    m_addControl = addControl;
    if (m_addControl) m_layout->addWidget(m_addControl);
}

double SettingsItemList::estimatedHeight() const {
    double measured = 0;
    int measuredCount = 0;
    for (const QString& identifier : m_items)
        if (const auto found = m_measuredRowHeights.find(identifier); found != m_measuredRowHeights.end()) {
            measured += found->second;
            ++measuredCount;
        }
    const double fallback = measuredCount > 0 ? measured / measuredCount : fallbackRowHeight;
    return measured + (m_items.size() - measuredCount) * fallback + 8;
}

void SettingsItemList::recordRowHeight(const QString& identifier, double height) {
    if (m_sizing == SettingsItemListSizing::fill || height <= 1) return;
    if (const auto found = m_measuredRowHeights.find(identifier);
        found != m_measuredRowHeights.end() && found->second == height)
        return;
    m_measuredRowHeights[identifier] = height;
    applyHeight();
}

void SettingsItemList::rebuild() {
    std::map<QString, RowHolder*> shown;
    while (m_rows->count() > 0) {
        QLayoutItem* item = m_rows->takeAt(0);
        if (auto* row = dynamic_cast<RowHolder*>(item->widget())) shown.emplace(row->identifier(), row);
        delete item;
    }
    for (const QString& identifier : m_items) {
        QByteArray key = m_rowKey ? m_rowKey(identifier) : QByteArray();
        RowHolder* row = nullptr;
        if (const auto found = shown.find(identifier); found != shown.end() && m_rowKey && found->second->key() == key) {
            row = found->second;
            shown.erase(found);
        } else {
            ++m_rowBuilds;
            row = new RowHolder(*this, identifier, std::move(key), m_row ? m_row(identifier) : nullptr);
        }
        m_rows->addWidget(row);
    }
    // A row may be rebuilt away from inside its own drop or context menu: it goes once that returns.
    for (const auto& [identifier, row] : shown) {
        row->hide();
        row->deleteLater();
    }
    m_dropIndicator->raise();
    if (m_sizing == SettingsItemListSizing::fill) m_rows->addStretch(1);
    if (m_sizing == SettingsItemListSizing::fitToRows)
        for (int offset = 0; offset < m_items.size(); ++offset)
            if (QWidget* holder = m_rows->itemAt(offset)->widget())
                recordRowHeight(m_items[offset], holder->sizeHint().height());

    const bool empty = m_items.isEmpty();
    if (m_emptyState) m_emptyState->setVisible(empty);
    QWidget* area = m_scroll ? static_cast<QWidget*>(m_scroll) : m_rowsArea;
    // An empty fitting list shows only its add control; an empty filling one keeps the height it is given.
    area->setVisible(!empty || (m_sizing == SettingsItemListSizing::fill && !m_emptyState));
    applyHeight();
}

void SettingsItemList::applyHeight() {
    if (m_sizing != SettingsItemListSizing::fitToRows) return;
    m_rowsArea->setFixedHeight(int(std::lround(estimatedHeight())));
}

int SettingsItemList::destinationAt(int y) const {
    for (int offset = 0; offset < m_items.size(); ++offset)
        if (QWidget* holder = m_rows->itemAt(offset)->widget(); holder && y < holder->geometry().center().y())
            return offset;
    return int(m_items.size());
}

void SettingsItemList::dragMoved(int source, int y) {
    const int destination = destinationAt(y);
    // Over its own place a row would not move: no line then.
    if (source < 0 || destination == source || destination == source + 1 || m_items.isEmpty()) {
        m_dropDestination.reset();
        m_dropIndicator->hide();
        return;
    }
    m_dropDestination = destination;
    const QRect below = destination < m_items.size() ? m_rows->itemAt(destination)->widget()->geometry() : QRect();
    const QRect above = destination > 0 ? m_rows->itemAt(destination - 1)->widget()->geometry() : QRect();
    const int lineY = destination < m_items.size() ? below.top() : above.bottom() + 1;
    const QRect span = destination < m_items.size() ? below : above;
    m_dropIndicator->setGeometry(span.left() + 8, lineY - 1, std::max(0, span.width() - 16), 2);
    m_dropIndicator->show();
    m_dropIndicator->raise();
}

void SettingsItemList::dragFinished(int source, int releaseY) {
    m_dropDestination.reset();
    m_dropIndicator->hide();
    if (source < 0 || !m_onMove) return;
    const int destination = destinationAt(releaseY);
    // Dropped back onto its own place: nothing moves.
    if (destination == source || destination == source + 1) return;
    m_onMove({source}, destination);
}

void SettingsItemList::showContextMenu(const QString& identifier, const QPoint& globalPosition) {
    QMenu menu(this);
    //: Remove list row button tooltip
    QAction* remove = menu.addAction(tr("Remove"));
    remove->setIcon(quayline::ThemeFileIcon::fromTheme(QStringLiteral("user-trash")));
    connect(remove, &QAction::triggered, this, [this, identifier] { removeItem(identifier); });
    menu.exec(globalPosition);
}

void SettingsItemList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double inset = 0.375;
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 10, 10);
    painter.fillPath(card, primaryColor(palette(), 0.06));
    painter.setPen(QPen(primaryColor(palette(), 0.18), 0.75));
    painter.drawPath(card);
}

} // namespace tunewell
