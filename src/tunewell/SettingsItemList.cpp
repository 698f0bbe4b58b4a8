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
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tunewell {

namespace {

// The padding above and below the rows.
constexpr int rowsPadding = 4;
// The view a filling list builds for before it is laid out.
constexpr int unlaidViewHeight = 400;

int clampedHeight(qint64 height) {
    return int(std::clamp<qint64>(height, 0, QWIDGETSIZE_MAX));
}

} // namespace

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
    // The row's offset in the items; a row kept out of sight looks it up.
    int offset() const { return m_offset >= 0 ? m_offset : int(m_list.m_items.indexOf(m_identifier)); }
    void setOffset(int offset) { m_offset = offset; }
    bool isPressed() const { return m_pressed; }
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
        // out of its layout and reports no height; a row no longer listed keeps none.
        if (event->type() == QEvent::LayoutRequest && !m_moving && m_offset >= 0) {
            if (m_list.m_sizing == SettingsItemListSizing::fitToRows)
                m_list.recordRowHeight(m_identifier, sizeHint().height());
            else
                m_list.measureRow(this);
        }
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
            m_list.rowReleased(this);
            return;
        }
        if (rect().contains(event->position().toPoint())) m_list.select(m_identifier);
        m_list.rowReleased(this);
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
    int m_offset = -1;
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
    m_rows->setSpacing(0);
    m_rows->setContentsMargins(0, rowsPadding, 0, rowsPadding);
    if (m_sizing == SettingsItemListSizing::fill) {
        m_scroll = new QScrollArea;
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->viewport()->setAutoFillBackground(false);
        m_scroll->setWidget(m_rowsArea);
        m_layout->addWidget(m_scroll, 1);
        // The rows follow the view as it scrolls and as it changes its height.
        connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { followView(); });
        m_scroll->viewport()->installEventFilter(this);
        m_tops = {0};
    } else {
        m_layout->addWidget(m_rowsArea);
    }
    rebuild(true);
}

bool SettingsItemList::eventFilter(QObject* watched, QEvent* event) {
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Resize) followView();
    return QWidget::eventFilter(watched, event);
}

QWidget* SettingsItemList::rowContent(int offset) const {
    const int built = offset - m_firstBuilt;
    if (built < 0 || built >= int(m_holders.size())) return nullptr;
    return m_holders[std::size_t(built)]->content();
}

QRect SettingsItemList::rowRect(int offset) const {
    if (offset < 0 || offset >= m_items.size()) return QRect();
    const int built = offset - m_firstBuilt;
    if (built >= 0 && built < int(m_holders.size())) return m_holders[std::size_t(built)]->geometry();
    if (m_sizing != SettingsItemListSizing::fill) return QRect();
    return QRect(0, clampedHeight(rowTop(offset)), m_rowsArea->width(),
                 clampedHeight(m_tops[std::size_t(offset) + 1] - m_tops[std::size_t(offset)]));
}

void SettingsItemList::setItems(const QStringList& identifiers) {
    m_items = identifiers;
    // The heights of items no longer listed go: a list whose items are replaced again and again keeps no more
    // heights than it lists items.
    if (m_sizing == SettingsItemListSizing::fill) {
        m_heights.assign(std::size_t(m_items.size()), -1);
        QHash<QString, int> kept;
        m_seenTotal = 0;
        for (qsizetype offset = 0; offset < m_items.size(); ++offset) {
            const QString& identifier = m_items.at(offset);
            const auto seen = m_seenHeights.constFind(identifier);
            if (seen == m_seenHeights.cend()) continue;
            m_heights[std::size_t(offset)] = *seen;
            if (kept.contains(identifier)) continue;
            kept.insert(identifier, *seen);
            m_seenTotal += *seen;
        }
        m_seenHeights = std::move(kept);
        placeRows();
    } else if (!m_measuredRowHeights.empty()) {
        const QSet<QString> listed(m_items.cbegin(), m_items.cend());
        std::erase_if(m_measuredRowHeights, [&](const auto& entry) { return !listed.contains(entry.first); });
    }
    rebuild(true);
    // Rows shorter than the first guess leave more of the view to fill.
    for (int pass = 0; pass < 3 && !coversView(); ++pass)
        rebuild(false);
}

void SettingsItemList::placeRows() {
    // Rows not measured yet count as the mean of the first rows measured: a guess that moved with every row
    // measured would move all the rows not built, and the view with them.
    if (!m_guessMeasured && !m_seenHeights.isEmpty()) {
        m_guess = std::max<qint64>(1, m_seenTotal / m_seenHeights.size());
        m_guessMeasured = true;
    }
    m_tops.resize(m_heights.size() + 1);
    m_tops[0] = 0;
    for (std::size_t offset = 0; offset < m_heights.size(); ++offset)
        m_tops[offset + 1] = m_tops[offset] + (m_heights[offset] >= 0 ? m_heights[offset] : m_guess);
}

void SettingsItemList::measureRow(RowHolder* row, bool place) {
    const int built = row->offset() - m_firstBuilt;
    if (built < 0 || built >= int(m_holders.size()) || m_holders[std::size_t(built)] != row) return;
    const int height = std::max(1, row->sizeHint().height());
    int& known = m_heights[std::size_t(row->offset())];
    if (known == height) return;
    known = height;
    auto seen = m_seenHeights.find(row->identifier());
    if (seen == m_seenHeights.end()) {
        m_seenHeights.insert(row->identifier(), height);
    } else {
        m_seenTotal -= *seen;
        *seen = height;
    }
    m_seenTotal += height;
    if (!place) return;
    placeRows();
    applyHeight();
}

qint64 SettingsItemList::rowTop(int offset) const {
    return rowsPadding + m_tops[std::size_t(std::clamp<qsizetype>(offset, 0, qsizetype(m_tops.size()) - 1))];
}

int SettingsItemList::offsetAt(qint64 y) const {
    if (m_items.isEmpty()) return 0;
    const auto after = std::upper_bound(m_tops.begin(), m_tops.end(), y - rowsPadding);
    return int(std::clamp<qsizetype>(qsizetype(after - m_tops.begin()) - 1, 0, m_items.size() - 1));
}

std::pair<int, int> SettingsItemList::wantedRange() const {
    if (m_sizing != SettingsItemListSizing::fill) return {0, int(m_items.size())};
    if (m_items.isEmpty()) return {0, 0};
    const int view = std::max(m_scroll->viewport()->height(), m_scroll->isVisible() ? 1 : unlaidViewHeight);
    const qint64 top = m_scroll->verticalScrollBar()->value();
    return {offsetAt(top - view / 2), offsetAt(top + view + view / 2) + 1};
}

bool SettingsItemList::coversView() const {
    if (m_sizing != SettingsItemListSizing::fill || m_items.isEmpty()) return true;
    const int view = std::max(m_scroll->viewport()->height(), m_scroll->isVisible() ? 1 : unlaidViewHeight);
    const qint64 top = m_scroll->verticalScrollBar()->value();
    return offsetAt(top) >= m_firstBuilt && offsetAt(top + view) < m_firstBuilt + int(m_holders.size());
}

void SettingsItemList::followView() {
    if (m_following) return;
    const QScopedValueRollback following(m_following, true);
    // The rows already built stay where they show while rows measured above them change their places: a view that
    // scrolled on from them is kept on them. A view that jumped away lands where the bar says.
    QScrollBar& bar = *m_scroll->verticalScrollBar();
    for (int pass = 0; pass < 4 && !coversView(); ++pass) {
        std::optional<int> anchor;
        const qint64 value = bar.value();
        if (!m_holders.empty()) {
            const int last = m_firstBuilt + int(m_holders.size()) - 1;
            if (value + m_scroll->viewport()->height() >= rowTop(m_firstBuilt) && value <= rowTop(last + 1))
                anchor = std::clamp(offsetAt(value), m_firstBuilt, last);
        }
        const qint64 before = anchor ? rowTop(*anchor) : 0;
        rebuild(false);
        // Rows measured shorter shorten the area at once, which may pull the bar back on its way: the shift
        // counts from where the view stood.
        if (anchor && rowTop(*anchor) != before) bar.setValue(clampedHeight(value + rowTop(*anchor) - before));
    }
}

void SettingsItemList::rowReleased(RowHolder* row) {
    if (row != m_pressedAway) return;
    m_pressedAway = nullptr;
    row->hide();
    row->deleteLater();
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
    rebuild(true);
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

void SettingsItemList::rebuild(bool itemsChanged) {
    // The rows shown before, by identifier, and the rows leaving with the identifier of the row they follow (none
    // when they lead): they stay in their place until they have gone.
    std::multimap<QString, RowHolder*> shown; // a list may hold one identifier more than once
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
    if (m_pressedAway) {
        shown.emplace(m_pressedAway->identifier(), m_pressedAway);
        m_pressedAway = nullptr;
    }
    std::map<RowHolder*, std::optional<QString>> followedBefore;
    previous.reset();
    for (RowHolder* row : m_holders) {
        followedBefore[row] = previous;
        previous = row->identifier();
    }
    while (m_rows->count() > 0)
        delete m_rows->takeAt(0);
    m_above = m_below = nullptr;

    // Only an animated change compares the items whole (a filling list may hold very many).
    std::optional<PendingAnimation> animation;
    QSet<QString> before;
    QSet<QString> after;
    if (itemsChanged && m_pendingAnimation) {
        before = QSet<QString>(m_holderIdentifiers.begin(), m_holderIdentifiers.end());
        after = QSet<QString>(m_items.begin(), m_items.end());
        // A second is far more than the store takes to hand an edit back; a change that never came is forgotten.
        if (before != after) {
            if (SettingsKit::now() - m_pendingAnimation->askedAt <= 1.0) animation = m_pendingAnimation;
            m_pendingAnimation.reset();
        }
    }

    const auto [first, end] = wantedRange();
    std::vector<RowHolder*> holders;
    std::vector<RowHolder*> arriving;
    holders.reserve(std::size_t(end - first));
    for (int offset = first; offset < end; ++offset) {
        const QString& identifier = m_items.at(offset);
        RowHolder* row = nullptr;
        const auto found = shown.find(identifier);
        // Rows that only came into view or left it leave the others as they are.
        if (!itemsChanged && found != shown.end()) {
            row = found->second;
            shown.erase(found);
            row->setOffset(offset);
            holders.push_back(row);
            continue;
        }
        QByteArray key = m_rowKey ? m_rowKey(identifier) : QByteArray();
        const auto back = std::find_if(leaving.begin(), leaving.end(), [&](const auto& entry) {
            return m_rowKey && entry.first->identifier() == identifier && entry.first->key() == key;
        });
        if (found != shown.end() && m_rowKey && found->second->key() == key) {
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
            if (animation && !before.contains(identifier)) arriving.push_back(row);
        }
        row->setOffset(offset);
        holders.push_back(row);
    }
    // Rows no longer listed leave: on the spring when the change animates, else at once; rows already on their way
    // out go on leaving. A row may be rebuilt away from inside its own drop or context menu: it goes once that
    // returns. A pressed row that scrolled away is kept out of sight until its press ends.
    std::vector<RowHolder*> startLeaving;
    for (const auto& [identifier, row] : shown) {
        if (animation && !after.contains(identifier)) {
            row->setOffset(-1);
            leaving.emplace_back(row, followedBefore[row]);
            m_leaving.push_back(row);
            startLeaving.push_back(row);
            continue;
        }
        if (row->isPressed() && !m_pressedAway && m_items.contains(identifier)) {
            row->setOffset(-1);
            row->setGeometry(0, 0, 0, 0);
            m_pressedAway = row;
            continue;
        }
        row->setOffset(-1);
        row->hide();
        row->deleteLater();
    }

    // The layout: the room of the rows before the built ones, the rows in order, each row leaving after the row it
    // followed (first when it followed none, last when that row has gone), the room of the rows after them.
    m_holders = holders;
    m_firstBuilt = first;
    m_holderIdentifiers = m_items;
    const bool fills = m_sizing == SettingsItemListSizing::fill;
    if (fills) {
        m_above = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        m_rows->addItem(m_above);
    }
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
    if (m_pressedAway) m_pressedAway->show();
    if (fills) {
        m_below = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        m_rows->addItem(m_below);
        m_rows->addStretch(1);
    }
    m_dropIndicator->raise();
    for (RowHolder* holder : m_holders) {
        if (holder->isMoving()) continue;
        if (fills)
            measureRow(holder, false);
        else
            recordRowHeight(holder->identifier(), holder->sizeHint().height());
    }
    if (fills) placeRows();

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
    // Rows coming in or leaving take the list's height along with them.
    int moving = 0;
    for (const RowHolder* row : m_holders)
        moving += row->heightChange();
    for (const RowHolder* row : m_leaving)
        moving += row->heightChange();
    if (m_sizing == SettingsItemListSizing::fitToRows) {
        m_rowsArea->setFixedHeight(std::max(0, int(std::lround(estimatedHeight())) + moving));
        return;
    }
    // The rows not built stand as room of their height; the area is at least as tall as all the rows.
    if (!m_above || !m_below) return;
    const std::size_t end = std::size_t(m_firstBuilt) + m_holders.size();
    m_above->changeSize(0, clampedHeight(m_tops[std::size_t(m_firstBuilt)]), QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_below->changeSize(0, clampedHeight(m_tops.back() - m_tops[end]), QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_rows->invalidate();
    const int height = clampedHeight(m_tops.back() + 2 * rowsPadding + moving);
    m_rowsArea->setMinimumHeight(height);
    // Shorter rows than guessed shorten the area at once, as taller ones lengthen it: a view left beyond the rows'
    // end would show none of them until the scroll area lays itself out again.
    const int filled = std::max(height, m_scroll->viewport()->height());
    if (m_rowsArea->height() > filled) m_rowsArea->resize(m_rowsArea->width(), filled);
}

int SettingsItemList::destinationAt(int y) const {
    const int count = int(m_holders.size());
    // Within the built rows by where they stand now (some may be moving); beyond them by the rows' places.
    const bool built =
        count > 0 && y >= m_holders.front()->geometry().top() && y <= m_holders.back()->geometry().bottom();
    if (built || m_sizing != SettingsItemListSizing::fill) {
        for (int index = 0; index < count; ++index)
            if (y < m_holders[std::size_t(index)]->geometry().center().y()) return m_firstBuilt + index;
        return m_firstBuilt + count;
    }
    if (m_items.isEmpty()) return 0;
    const int offset = offsetAt(y);
    return y < rowRect(offset).center().y() ? offset : offset + 1;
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
    const int count = int(m_items.size());
    const QRect below = destination < count ? rowRect(destination) : QRect();
    const QRect above = destination > 0 ? rowRect(destination - 1) : QRect();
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
