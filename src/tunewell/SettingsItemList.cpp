#include "tunewell/SettingsItemList.h"
#include "core/ThemeFileIcon.h"

#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsMotion.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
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
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        if (content) m_layout->addWidget(content);
        m_content = content;
        m_highlight->jumpTo(shouldHighlight() ? 1 : 0);
        connect(m_highlight, &SettingsMotion::valueChanged, this, [this] { update(); });
    }

    // Coming in (from nothing) or leaving (to nothing) on the spring; a row leaving that comes back grows again
    // from where it stands. While it moves the content keeps its own height, clipped by the row, so nothing inside
    // it is squeezed; at rest the row holds it in its layout again.
    void animatePresence(double target, double response, double dampingFraction, int width) {
        if (!m_presence) {
            m_presence = new SettingsMotion(target > 0 ? 0 : 1, this);
            connect(m_presence, &SettingsMotion::valueChanged, this, [this] { followPresence(); });
            connect(m_presence, &SettingsMotion::settled, this, [this] { presenceSettled(); });
        }
        if (!m_moving) {
            m_naturalHeight = naturalHeight(width);
            if (m_content) m_layout->removeWidget(m_content);
            m_moving = true;
            followPresence();
        }
        // A row on its way out takes no clicks or drags.
        setAttribute(Qt::WA_TransparentForMouseEvents, target <= 0);
        m_presence->animateTo(target, response, dampingFraction);
    }
    bool isMoving() const { return m_moving; }
    bool isLeaving() const { return m_presence && m_presence->target() <= 0; }
    double presence() const { return m_moving ? std::clamp(m_presence->value(), 0.0, 1.0) : (isLeaving() ? 0 : 1); }
    // How much taller the row stands now than it will at rest.
    int heightChange() const { return m_moving ? m_shownHeight - (isLeaving() ? 0 : m_naturalHeight) : 0; }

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
        // Only a fitting list keeps row heights: a filling one does not ask for them. A moving row's content is
        // out of its layout and reports no height.
        if (event->type() == QEvent::LayoutRequest && m_list.m_sizing == SettingsItemListSizing::fitToRows &&
            !m_moving)
            m_list.recordRowHeight(m_identifier, sizeHint().height());
        return QWidget::event(event);
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (m_moving && m_content) m_content->setGeometry(0, 0, width(), m_naturalHeight);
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
    int naturalHeight(int width) const {
        if (width > 0 && hasHeightForWidth()) return heightForWidth(width);
        return sizeHint().height();
    }
    void followPresence() {
        m_shownHeight = int(std::lround(std::clamp(m_presence->value(), 0.0, 1.5) * m_naturalHeight));
        setFixedHeight(m_shownHeight);
        if (m_content) m_content->setGeometry(0, 0, width(), m_naturalHeight);
        m_list.applyHeight();
    }
    void presenceSettled() {
        if (!m_moving) return;
        m_moving = false;
        if (isLeaving()) {
            m_list.rowLeft(this);
            return;
        }
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        if (m_content) m_layout->addWidget(m_content);
        m_list.applyHeight();
    }

    SettingsItemList& m_list;
    QString m_identifier;
    QByteArray m_key;
    SettingsMotion* m_highlight;
    SettingsMotion* m_presence = nullptr;
    QVBoxLayout* m_layout;
    bool m_moving = false;
    int m_naturalHeight = 0;
    int m_shownHeight = 0;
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
    if (offset < 0 || offset >= int(m_holders.size())) return nullptr;
    return m_holders[std::size_t(offset)]->content();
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
    for (RowHolder* holder : m_holders)
        holder->followSelection();
}

double SettingsItemList::selectionHighlight(const QString& identifier) const {
    for (const RowHolder* holder : m_holders)
        if (holder->identifier() == identifier) return holder->highlight();
    return 0;
}

void SettingsItemList::animateNextChange(double response, double dampingFraction) {
    if (const std::optional<double> scaled = SettingsMotion::scaledResponse(response))
        m_pendingAnimation = PendingAnimation{*scaled, dampingFraction, SettingsKit::now()};
    else
        m_pendingAnimation.reset();
}

bool SettingsItemList::isAnimatingRows() const {
    return !m_leaving.empty() ||
           std::any_of(m_holders.begin(), m_holders.end(), [](const RowHolder* row) { return row->isMoving(); });
}

double SettingsItemList::rowPresence(const QString& identifier) const {
    for (const RowHolder* holder : m_holders)
        if (holder->identifier() == identifier) return holder->presence();
    for (const RowHolder* holder : m_leaving)
        if (holder->identifier() == identifier) return holder->presence();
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

int SettingsItemList::rowsHeight() const {
    return m_rowsArea->minimumHeight();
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
    // The rows shown before, by identifier, and the rows leaving with the identifier of the row they follow (none
    // when they lead): they stay in their place until they have gone.
    std::map<QString, RowHolder*> shown;
    std::vector<std::pair<RowHolder*, std::optional<QString>>> leaving;
    std::optional<QString> previous;
    for (int index = 0; index < m_rows->count(); ++index) {
        auto* row = dynamic_cast<RowHolder*>(m_rows->itemAt(index)->widget());
        if (!row) continue;
        if (row->isLeaving())
            leaving.emplace_back(row, previous);
        else
            shown.emplace(row->identifier(), row);
        previous = row->identifier();
    }
    std::map<RowHolder*, std::optional<QString>> followedBefore;
    previous.reset();
    for (RowHolder* row : m_holders) {
        followedBefore[row] = previous;
        previous = row->identifier();
    }
    while (m_rows->count() > 0)
        delete m_rows->takeAt(0);

    std::optional<PendingAnimation> animation;
    const QSet<QString> before(m_holderIdentifiers.begin(), m_holderIdentifiers.end());
    const QSet<QString> after(m_items.begin(), m_items.end());
    if (m_pendingAnimation && before != after) {
        // A second is far more than the store takes to hand an edit back; a change that never came is forgotten.
        if (SettingsKit::now() - m_pendingAnimation->askedAt <= 1.0) animation = m_pendingAnimation;
        m_pendingAnimation.reset();
    }

    std::vector<RowHolder*> holders;
    std::vector<RowHolder*> arriving;
    for (const QString& identifier : m_items) {
        QByteArray key = m_rowKey ? m_rowKey(identifier) : QByteArray();
        RowHolder* row = nullptr;
        const auto back = std::find_if(leaving.begin(), leaving.end(), [&](const auto& entry) {
            return m_rowKey && entry.first->identifier() == identifier && entry.first->key() == key;
        });
        if (const auto found = shown.find(identifier); found != shown.end() && m_rowKey && found->second->key() == key) {
            row = found->second;
            shown.erase(found);
        } else if (back != leaving.end()) {
            // A row on its way out that comes back grows again where it stands.
            row = back->first;
            m_leaving.erase(std::remove(m_leaving.begin(), m_leaving.end(), row), m_leaving.end());
            leaving.erase(back);
            arriving.push_back(row);
        } else {
            ++m_rowBuilds;
            row = new RowHolder(*this, identifier, std::move(key), m_row ? m_row(identifier) : nullptr);
            if (!before.contains(identifier)) arriving.push_back(row);
        }
        holders.push_back(row);
    }
    // Rows no longer listed leave: on the spring when the change animates, else at once; rows already on their way
    // out go on leaving. A row may be rebuilt away from inside its own drop or context menu: it goes once that
    // returns.
    std::vector<RowHolder*> startLeaving;
    for (const auto& [identifier, row] : shown) {
        if (animation && !after.contains(identifier)) {
            leaving.emplace_back(row, followedBefore[row]);
            m_leaving.push_back(row);
            startLeaving.push_back(row);
            continue;
        }
        row->hide();
        row->deleteLater();
    }

    // The layout: the rows in order, each row leaving after the row it followed (first when it followed none,
    // last when that row has gone).
    m_holders = holders;
    m_holderIdentifiers = m_items;
    std::set<RowHolder*> placed;
    const std::function<void(const std::optional<QString>&)> placeLeavingAfter =
        [&](const std::optional<QString>& followed) {
            for (const auto& [row, after] : leaving)
                if (after == followed && placed.insert(row).second) {
                    m_rows->addWidget(row);
                    placeLeavingAfter(row->identifier());
                }
        };
    placeLeavingAfter(std::nullopt);
    for (RowHolder* row : holders) {
        placed.insert(row);
        m_rows->addWidget(row);
        placeLeavingAfter(row->identifier());
    }
    for (const auto& [row, followed] : leaving)
        if (placed.insert(row).second) m_rows->addWidget(row);
    m_dropIndicator->raise();
    if (m_sizing == SettingsItemListSizing::fill) m_rows->addStretch(1);
    if (m_sizing == SettingsItemListSizing::fitToRows)
        for (RowHolder* holder : m_holders)
            if (!holder->isMoving()) recordRowHeight(holder->identifier(), holder->sizeHint().height());

    showRowsOrEmptyState();
    applyHeight();
    if (!animation) return;
    const int width = m_rowsArea->width();
    for (RowHolder* row : arriving)
        row->animatePresence(1, animation->response, animation->dampingFraction, width);
    for (RowHolder* row : startLeaving)
        row->animatePresence(0, animation->response, animation->dampingFraction, width);
}

void SettingsItemList::rowLeft(RowHolder* row) {
    m_leaving.erase(std::remove(m_leaving.begin(), m_leaving.end(), row), m_leaving.end());
    m_rows->removeWidget(row);
    row->hide();
    row->deleteLater();
    showRowsOrEmptyState();
    applyHeight();
}

void SettingsItemList::showRowsOrEmptyState() {
    const bool empty = m_items.isEmpty();
    if (m_emptyState) m_emptyState->setVisible(empty);
    QWidget* area = m_scroll ? static_cast<QWidget*>(m_scroll) : m_rowsArea;
    // An empty fitting list shows only its add control; an empty filling one keeps the height it is given. The
    // last rows leaving stay in sight until they have gone.
    area->setVisible(!empty || !m_leaving.empty() || (m_sizing == SettingsItemListSizing::fill && !m_emptyState));
}

void SettingsItemList::applyHeight() {
    if (m_sizing != SettingsItemListSizing::fitToRows) return;
    // Rows coming in or leaving take the list's height along with them.
    int moving = 0;
    for (const RowHolder* row : m_holders)
        moving += row->heightChange();
    for (const RowHolder* row : m_leaving)
        moving += row->heightChange();
    m_rowsArea->setFixedHeight(std::max(0, int(std::lround(estimatedHeight())) + moving));
}

int SettingsItemList::destinationAt(int y) const {
    for (int offset = 0; offset < int(m_holders.size()); ++offset)
        if (y < m_holders[std::size_t(offset)]->geometry().center().y()) return offset;
    return int(m_holders.size());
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
    const int count = int(m_holders.size());
    const QRect below = destination < count ? m_holders[std::size_t(destination)]->geometry() : QRect();
    const QRect above = destination > 0 ? m_holders[std::size_t(destination - 1)]->geometry() : QRect();
    const int lineY = destination < count ? below.top() : above.bottom() + 1;
    const QRect span = destination < count ? below : above;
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
