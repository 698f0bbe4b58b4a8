/*
 * Shows a stack's widgets as a scrolling strip of tiles with an add tile beside it, and turns
 * clicks, drops, stars and menu choices into edits of the stack. A tile holds the index it was
 * built with and calls back into the row, which maps the index to a widget id and hands a closure
 * to the owner's edit callback. The row doesn't edit its own config; a new one arrives through
 * setConfig(). There a changed identity string rebuilds the tiles through buildTiles(), while
 * lighter changes, such as another primary widget, go through refreshTiles() alone.
 */
#include "settingswindow/pages/WidgetStackWidgetTilesRow.h"

#include "core/SymbolCatalog.h"
#include "kit/HorizontalScrollView.h"
#include "kit/PersistentHorizontalScrollView.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WidgetKeys.h"
#include "settingswindow/WidgetPreviewRenderer.h"
#include "settingswindow/WidgetSymbolFace.h"
#include "settingswindow/pages/WidgetStackAddWidgetSheet.h"
#include "settingswindow/pages/WidgetStackSizeFootnote.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsCard.h"
#include "tunewell/SettingsShownText.h"
#include "widgets/framework/WidgetMarketplace.h"
#include "widgets/framework/WidgetPickerCard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>

namespace quayline {

namespace {

// Space between the plate's edge and the preview on each side, so a plate is 12 larger than its
// preview in both directions.
constexpr int tilePadding = 6;
// Room above and to the right of a tile's plate for its star, which stands 7 points out.
constexpr int starRoom = 9;
constexpr int starSide = 18;

// Qt uses the comment as the disambiguation of the lookup, so changing it has the same effect as
// changing the text: an existing translation is no longer found.
QString tilesText(const char* text, const char* comment) {
    return QCoreApplication::translate("Quayline", text, comment);
}

// The star in a tile's top-trailing corner.
class StackTileStar : public QWidget {
public:
    StackTileStar(std::function<void()> action, QWidget* parent)
        : QWidget(parent)
        , m_action(std::move(action)) {
        setFixedSize(starSide, starSide);
        setCursor(Qt::PointingHandCursor);
    }
    void setPrimary(bool primary) {
        // A new star is already not primary but has no tooltip yet, so the first call must pass
        // even when `primary` is false.
        if (m_primary == primary && !toolTip().isEmpty()) return;
        m_primary = primary;
        setToolTip(primary ? tilesText("The stack opens on this widget and returns to it after scrolling away",
                                       "Primary widget star tooltip")
                           : tilesText("Open the stack on this widget", "Widget star tooltip"));
        update();
    }
    bool isPrimary() const { return m_primary; }

protected:
    // Accepting the press keeps it from the tile underneath, which would otherwise record it as
    // the start of a click or a drag.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The star acts on release and only if the pointer is still over it, so a press can be
        // called off by moving away.
        if (rect().contains(event->position().toPoint()) && m_action) m_action();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
        painter.setBrush(tunewell::isDarkAppearance(palette()) ? QColor(60, 60, 64, 230) : QColor(246, 246, 246, 230));
        painter.setPen(QPen(tunewell::primaryColor(palette(), 0.18), 0.5));
        painter.drawEllipse(bounds);
        const QColor colour =
            m_primary ? QColor(255, 149, 0) : tunewell::primaryColor(palette(), tunewell::SettingsTint::glyph);
        const QImage star = SymbolCatalog::render(m_primary ? QStringLiteral("star.fill") : QStringLiteral("star"),
                                                  QSize(10, 10), colour, devicePixelRatioF());
        if (star.isNull()) return;
        // The image is measured in device pixels and drawn in logical ones: 20 pixels at a ratio
        // of 2 are shown 10 wide.
        const QSizeF shown = QSizeF(star.size()) / star.devicePixelRatio();
        painter.drawImage(QRectF(bounds.center() - QPointF(shown.width(), shown.height()) / 2, shown), star);
    }

private:
    std::function<void()> m_action;
    bool m_primary = false;
};

// One widget's tile: its preview on a plate, its name under it, the star over its corner.
class StackTileView : public QWidget {
public:
    // Takes over the preview as a child. The plate starts starRoom below the tile's top, and the
    // tile is starRoom wider than the plate, because a child widget is clipped to its parent and
    // the star reaches beyond the plate's corner.
    StackTileView(WidgetStackWidgetTilesRow& row, int index, QWidget* preview, const QString& name, QSizeF plate)
        : m_row(row)
        , m_index(index)
        , m_plate(QPointF(0, starRoom), plate) {
        setAcceptDrops(true);
        m_preview = preview;
        preview->setParent(this);
        preview->move(tilePadding, starRoom + tilePadding);
        // As wide as the plate: a longer name is cut with an ellipsis (the tile's tooltip holds it whole).
        m_caption = new tunewell::SettingsElidedLabel(name, this);
        m_caption->setFont(tunewell::settingsFont(font(), 10, QFont::Normal));
        m_caption->setAlignment(Qt::AlignHCenter);
        const int captionHeight = m_caption->sizeHint().height();
        m_caption->setGeometry(0, qCeil(m_plate.bottom()) + 6, qCeil(plate.width()), captionHeight);
        setFixedSize(qCeil(plate.width()) + starRoom, qCeil(m_plate.bottom()) + 6 + captionHeight);
        // Over the plate's top-trailing corner, moved 7 points out each way.
        m_star = new StackTileStar([this] { m_row.clickStar(m_index); }, this);
        // The star's right edge lands 7 past the plate's: for a plate 60 wide it starts at 49 and
        // ends at 67, inside the tile's width of 69. Its top is at 2, 7 above the plate's top at
        // 9.
        m_star->move(qRound(plate.width()) + 7 - starSide, starRoom - 7);
        m_star->hide();
    }

    // Shows the given state on an existing tile. It hides QWidget::show() by name and doesn't make
    // the tile itself visible; the layout does that.
    void show(bool selected, bool dropTarget, bool primary, bool starShown) {
        m_selected = selected;
        m_dropTarget = dropTarget;
        m_star->setPrimary(primary);
        m_star->setVisible(starShown);
        // The eye label of an unsupported tile is created after the star, so the star is raised to
        // stay on top.
        m_star->raise();
        QPalette tinted = m_caption->palette();
        tinted.setColor(QPalette::WindowText,
                        tunewell::primaryColor(palette(), selected ? 1.0 : tunewell::SettingsTint::secondary));
        m_caption->setPalette(tinted);
        update();
    }
    // Asks whether the star would show if the tile did, so the answer also holds while the window
    // is hidden.
    bool starShown() const { return m_star->isVisibleTo(this); }
    // Works one way only: a tile can't be turned back to supported. That is enough because the
    // stack's span and the marketplace generation are part of tilesIdentity(), so a change of
    // either builds new tiles.
    void setUnsupported(bool unsupported) {
        if (!unsupported) return;
        auto* faded = new QGraphicsOpacityEffect(m_preview);
        faded->setOpacity(0.35);
        m_preview->setGraphicsEffect(faded);
        auto* eye = new QLabel(this);
        // Without this the label would take presses made on the tile's middle.
        eye->setAttribute(Qt::WA_TransparentForMouseEvents);
        eye->setPixmap(SymbolCatalog::icon(QStringLiteral("eye.slash"), palette().color(QPalette::WindowText))
                           .pixmap(QSize(12, 12)));
        eye->adjustSize();
        eye->move(m_plate.center().toPoint() - QPoint(eye->width() / 2, eye->height() / 2));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor accent = WidgetPickerCard::accentColor(palette());
        QColor fill = m_dropTarget ? accent : tunewell::primaryColor(palette(), 0.06);
        if (m_dropTarget) fill.setAlphaF(0.18f);
        QPainterPath plate;
        plate.addRoundedRect(m_plate, 10, 10);
        painter.fillPath(plate, fill);
        if (m_selected) {
            painter.setPen(QPen(accent, 2));
            // The 2 wide pen is centred on its path, so an inset of 1, with the radius reduced to
            // match, keeps the outline within the plate.
            painter.drawRoundedRect(m_plate.adjusted(1, 1, -1, -1), 9, 9);
        }
    }
    void enterEvent(QEnterEvent*) override { m_row.hoverTile(m_index); }
    void leaveEvent(QEvent*) override {
        // Hover is cleared only while it still belongs to this tile's widget; otherwise a late
        // leave would wipe the hover a neighbouring tile has just set. The index is checked
        // because the config may have been replaced by one with fewer widgets since the tile was
        // built.
        if (m_row.hoveredTileId() && m_index < int(m_row.config().widgetInstances.size()) &&
            *m_row.hoveredTileId() == m_row.config().widgetInstances[std::size_t(m_index)].id)
            m_row.hoverTile(std::nullopt);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) m_pressedAt = event->position().toPoint();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // Small movements below the platform's drag distance leave the press in place, so a
        // slightly shaky click still selects on release.
        if (!m_pressedAt ||
            (event->position().toPoint() - *m_pressedAt).manhattanLength() < QApplication::startDragDistance())
            return;
        // The press is used up by the drag, so a release that follows isn't taken for a click.
        m_pressedAt.reset();
        if (m_index >= int(m_row.config().widgetInstances.size())) return;
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        // The drag carries the widget's id as plain text, which handleDrop() looks up in the stack
        // again.
        data->setText(m_row.config().widgetInstances[std::size_t(m_index)].id);
        drag->setMimeData(data);
        drag->setPixmap(m_preview->grab());
        drag->exec(Qt::MoveAction);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (m_pressedAt && rect().contains(event->position().toPoint())) m_row.clickTile(m_index);
        m_pressedAt.reset();
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        // The menu is owned here and lives until exec() has returned, by which time a chosen
        // action has run.
        const std::unique_ptr<QMenu> menu = m_row.contextMenu(m_index);
        menu->exec(event->globalPos());
    }
    void dragEnterEvent(QDragEnterEvent* event) override {
        // Any text is accepted at this point, also from elsewhere; handleDrop() later ignores what
        // isn't the id of a widget in this stack.
        if (!event->mimeData()->hasText()) return;
        event->acceptProposedAction();
        m_row.setDropTarget(m_index);
    }
    void dragLeaveEvent(QDragLeaveEvent*) override {
        // As with hover, the highlight is cleared only if it is still this tile's, because the
        // next tile may already have claimed it.
        if (m_row.dropTargetId() && m_index < int(m_row.config().widgetInstances.size()) &&
            *m_row.dropTargetId() == m_row.config().widgetInstances[std::size_t(m_index)].id)
            m_row.setDropTarget(std::nullopt);
    }
    void dropEvent(QDropEvent* event) override {
        const QString text = event->mimeData()->text();
        // The row may rebuild its tiles, this one among them, once the drop has changed the stack.
        WidgetStackWidgetTilesRow& row = m_row;
        const int index = m_index;
        event->acceptProposedAction();
        // The queued call runs after this handler has returned and uses copies instead of the
        // tile's members. With the row as its context, Qt discards the call if the row is
        // destroyed first. Empty text becomes an empty list, which still clears the drop
        // highlight.
        QMetaObject::invokeMethod(
            &row, [&row, text, index] { row.handleDrop(text.isEmpty() ? QStringList{} : QStringList{text}, index); },
            Qt::QueuedConnection);
    }

private:
    WidgetStackWidgetTilesRow& m_row;
    int m_index;
    QRectF m_plate;
    QWidget* m_preview = nullptr;
    tunewell::SettingsElidedLabel* m_caption = nullptr;
    StackTileStar* m_star = nullptr;
    bool m_selected = false;
    bool m_dropTarget = false;
    std::optional<QPoint> m_pressedAt;
};

// The tile that opens the add-widget sheet: a dashed plate of the stack's footprint with a plus, and "Add".
class StackAddTile : public QWidget {
public:
    StackAddTile(QSizeF plate, std::function<void()> action)
        : m_plate(QPointF(0, starRoom), plate)
        , m_action(std::move(action)) {
        setToolTip(tilesText("Add a widget to this stack", "Add widget tile tooltip"));
        auto* column = new QVBoxLayout(this);
        // The top margin reserves the space of the painted plate, which is no child widget, so
        // that the caption falls 6 below it.
        column->setContentsMargins(0, starRoom + qCeil(plate.height()) + 6, 0, 0);
        auto* caption = new QLabel(tilesText("Add", "Add widget tile caption"));
        caption->setFont(tunewell::settingsFont(font(), 10, QFont::Normal));
        caption->setAlignment(Qt::AlignHCenter);
        QPalette tinted = caption->palette();
        tinted.setColor(QPalette::WindowText, tunewell::primaryColor(palette(), tunewell::SettingsTint::secondary));
        caption->setPalette(tinted);
        caption->setFixedWidth(qCeil(plate.width()));
        column->addWidget(caption);
        setCursor(Qt::PointingHandCursor);
        // The plate's footprint and the caption under it, whether or not a layout has placed it yet.
        setFixedSize(column->sizeHint());
    }
    QRectF plate() const { return m_plate; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_action) m_action();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen dashed(tunewell::primaryColor(palette(), 0.18), 0.75);
        // Qt counts dashes in pen widths; dividing by the pen's 0.75 gives dashes of 4 and gaps of
        // 3 in logical pixels.
        dashed.setDashPattern({4 / 0.75, 3 / 0.75});
        painter.setPen(dashed);
        painter.drawRoundedRect(m_plate.adjusted(0.375, 0.375, -0.375, -0.375), 10, 10);
        const QImage plus = SymbolCatalog::render(QStringLiteral("plus"), QSize(14, 14),
                                                  tunewell::primaryColor(palette(), tunewell::SettingsTint::glyph),
                                                  devicePixelRatioF());
        if (plus.isNull()) return;
        const QSizeF shown = QSizeF(plus.size()) / plus.devicePixelRatio();
        painter.drawImage(QRectF(m_plate.center() - QPointF(shown.width(), shown.height()) / 2, shown), plus);
    }

private:
    QRectF m_plate;
    std::function<void()> m_action;
};

} // namespace

WidgetStackWidgetTilesRow::WidgetStackWidgetTilesRow(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs)) {
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    auto* title = new QLabel(tilesText("Widgets", "Widget stack tiles title"));
    title->setFont(tunewell::settingsFont(title->font(), 13, QFont::DemiBold));
    rows->addWidget(title);
    // The add tile stands after the scrolling tiles, so that it stays in sight however many widgets there are.
    auto* strip = new QHBoxLayout;
    strip->setContentsMargins(0, 0, 0, 0);
    // Tiles carry starRoom of empty width to the right of their plate, so a spacing of 5 puts 14
    // between one plate and the next item.
    strip->setSpacing(14 - starRoom);
    m_addSlot = new QWidget;
    m_addSlot->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The slot needs its layout before the scroll view is created, because buildTiles(), the
    // builder handed to that view, puts the add tile into it.
    auto* addSlot = new QVBoxLayout(m_addSlot);
    addSlot->setContentsMargins(0, 0, 2, 8);
    m_scroll = std::make_unique<PersistentHorizontalScrollView>([this] { return buildTiles(); });
    m_view = m_scroll->create();
    strip->addWidget(m_view, 0, Qt::AlignTop);
    strip->addWidget(m_addSlot, 0, Qt::AlignTop);
    strip->addStretch(1);
    rows->addLayout(strip);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(tunewell::settingsStyle(content));
    // Records what the first tiles were built from, so that a setConfig() with the same content
    // doesn't rebuild them.
    m_identity = tilesIdentity();
    // Released from its smart pointer, the watcher is then owned by the row as its child.
    auto* generation = SettingsStore::changes({&SettingsKeys::marketplaceWidgetGeneration()}, false).release();
    generation->setParent(this);
    // Passing the current config again is enough to rebuild: the generation number is part of
    // tilesIdentity(), so the identity differs although the config doesn't.
    connect(generation, &SettingsChanges::changed, this, [this] { setConfig(m_inputs.config); });
}

WidgetStackWidgetTilesRow::~WidgetStackWidgetTilesRow() = default;

// Moves the widget so that it ends up at index `target`, and returns whether anything changed.
// Moving A to 2 in [A, B, C] gives [B, C, A]; moving C to 0 gives [C, A, B]. An unknown id, a
// target out of range or the widget's present place leaves the stack untouched.
bool WidgetStackWidgetTilesRow::moveWidget(WidgetStackConfig& stack, const QString& widgetId, int target) {
    auto& widgets = stack.widgetInstances;
    const auto found = std::find_if(widgets.begin(), widgets.end(),
                                    [&](const WidgetInstance& instance) { return instance.id == widgetId; });
    if (found == widgets.end()) return false;
    const int source = int(found - widgets.begin());
    const int count = int(widgets.size());
    if (target == source || target < 0 || target >= count) return false;
    // The primary widget is remembered by id, since the move can shift its index: if B at 1 is
    // primary and A moves from 0 to 2, the index must become 0.
    std::optional<QString> primaryId;
    if (stack.primaryIndex && count > 0)
        primaryId = widgets[std::size_t(std::clamp(*stack.primaryIndex, 0, count - 1))].id;
    // Copied before the erase, which destroys the element. The list is then one shorter, so a
    // target of count - 1 inserts at its end.
    const WidgetInstance moved = widgets[std::size_t(source)];
    widgets.erase(widgets.begin() + source);
    widgets.insert(widgets.begin() + target, moved);
    if (primaryId) {
        stack.primaryIndex.reset();
        for (int i = 0; i < count; ++i)
            if (widgets[std::size_t(i)].id == *primaryId) {
                stack.primaryIndex = i;
                break;
            }
    }
    return true;
}

// Removes the widget and keeps the primary index on the same widget: with index 2 in [A, B, C],
// removing A makes it 1, and removing B does too. Removing C, the primary itself, leaves the stack
// without one.
bool WidgetStackWidgetTilesRow::removeWidget(WidgetStackConfig& stack, const QString& widgetId) {
    auto& widgets = stack.widgetInstances;
    const auto found = std::find_if(widgets.begin(), widgets.end(),
                                    [&](const WidgetInstance& instance) { return instance.id == widgetId; });
    if (found == widgets.end()) return false;
    // Taken before the erase, which invalidates the iterator.
    const int position = int(found - widgets.begin());
    widgets.erase(found);
    if (stack.primaryIndex) {
        if (*stack.primaryIndex == position)
            stack.primaryIndex.reset();
        else if (position < *stack.primaryIndex)
            --*stack.primaryIndex;
    }
    return true;
}

// `wasPrimary` is the state the star had when clicked, not that of the stack passed in: a click on
// a filled star clears the primary, and a click on an empty one sets it to this widget. Returns
// false if there was nothing to clear or the id is not in the stack.
bool WidgetStackWidgetTilesRow::togglePrimary(WidgetStackConfig& stack, const QString& widgetId, bool wasPrimary) {
    if (wasPrimary) {
        const bool had = stack.primaryIndex.has_value();
        stack.primaryIndex.reset();
        return had;
    }
    const auto& widgets = stack.widgetInstances;
    for (int i = 0; i < int(widgets.size()); ++i)
        if (widgets[std::size_t(i)].id == widgetId) {
            stack.primaryIndex = i;
            return true;
        }
    return false;
}

bool WidgetStackWidgetTilesRow::addWidget(WidgetStackConfig& stack, const QString& typeId) {
    // Appended at the end, so a primary index within the list still means the same widget.
    stack.widgetInstances.push_back(WidgetInstance::make(typeId));
    return true;
}

// An index beyond the list counts as its nearest end: 7 in a stack of three widgets makes the one
// at 2 primary. The empty stack is ruled out first because std::clamp needs a lower bound no
// greater than the upper.
bool WidgetStackWidgetTilesRow::isPrimary(const WidgetStackConfig& stack, int index) {
    const int count = int(stack.widgetInstances.size());
    if (!stack.primaryIndex || count == 0) return false;
    return std::clamp(*stack.primaryIndex, 0, count - 1) == index;
}

int WidgetStackWidgetTilesRow::span() const {
    return WidgetStackConfig::slotCount(m_inputs.config.slotSize);
}

std::optional<int> WidgetStackWidgetTilesRow::indexOf(const QString& widgetId) const {
    const auto& widgets = m_inputs.config.widgetInstances;
    for (int i = 0; i < int(widgets.size()); ++i)
        if (widgets[std::size_t(i)].id == widgetId) return i;
    return std::nullopt;
}

// A string of what the tiles are built from; setConfig() rebuilds when it differs. The primary
// index, selection and hover are left out because refreshTiles() can show them on existing tiles.
// Anything new that is fixed while a tile is built belongs in here, or the tiles go stale when it
// changes.
QString WidgetStackWidgetTilesRow::tilesIdentity() const {
    QStringList parts{QString::number(span()),
                      QString::number(SettingsStore::read(SettingsKeys::marketplaceWidgetGeneration()))};
    for (const WidgetInstance& instance : m_inputs.config.widgetInstances)
        parts << instance.id << instance.typeId << QString::number(instance.contentScale)
              << QString::fromUtf8(QJsonDocument(instance.toJson()).toJson(QJsonDocument::Compact));
    return parts.join(u'\n');
}

// Builds new tiles and a new add tile from the current config; the scroll view calls this as its
// builder. m_tiles is emptied first, so it lists only the tiles of the content returned here, in
// the order of the widgets.
QWidget* WidgetStackWidgetTilesRow::buildTiles() {
    m_tiles.clear();
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(2, 0, 2, 8);
    row->setSpacing(14 - starRoom);
    row->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const double slot = m_inputs.tileSlot;
    const int n = span();
    // One plate size for all tiles, whatever a widget supports: with a tileSlot of 48 it is 60
    // high, and as wide as the stack's run of slots plus 12.
    const QSizeF plate(WidgetPreviewRenderer::runWidth(n, slot) + 2 * tilePadding, slot + 2 * tilePadding);
    const auto& widgets = m_inputs.config.widgetInstances;
    for (int i = 0; i < int(widgets.size()); ++i) {
        const WidgetInstance& instance = widgets[std::size_t(i)];
        QWidget* preview = m_inputs.livePreview ? m_inputs.livePreview(instance, n, slot, true) : nullptr;
        // A missing preview callback and one that returns null both end in the symbol face, so the
        // tile has a preview to place in either case.
        if (!preview)
            preview = new WidgetSymbolFace(instance.typeId,
                                           QSize(qCeil(WidgetPreviewRenderer::runWidth(n, slot)), qCeil(slot)));
        auto* tile = new StackTileView(
            *this, i, preview, WidgetStackSizeFootnote::widgetName(instance.typeId, m_inputs.marketplace), plate);
        const bool supported = isSupported(i);
        tile->setUnsupported(!supported);
        tile->setToolTip(tileToolTip(i));
        m_tiles << tile;
        row->addWidget(tile, 0, Qt::AlignTop);
    }
    if (m_addTile) {
        // Hidden at once, because deleteLater() waits for the event loop and the old tile would
        // meanwhile stand in the slot with the new one.
        m_addTile->hide();
        m_addTile->deleteLater();
    }
    m_addTile = new StackAddTile(plate, [this] { openAddSheet(); });
    m_addSlot->layout()->addWidget(m_addTile);
    refreshTiles();
    return content;
}

void WidgetStackWidgetTilesRow::refreshTiles() {
    const auto& widgets = m_inputs.config.widgetInstances;
    // Bounded by both lists, since the config may already have changed while the tiles are still
    // the earlier ones.
    for (int i = 0; i < m_tiles.size() && i < int(widgets.size()); ++i) {
        const QString& id = widgets[std::size_t(i)].id;
        const bool primary = isPrimary(m_inputs.config, i);
        // The cast relies on buildTiles() putting nothing but StackTileView into m_tiles. The star
        // shows on the primary widget's tile at all times and on another only while hovered.
        static_cast<StackTileView*>(m_tiles[i])
            ->show(m_selected == id, m_dropTarget == id, primary, primary || m_hovered == id);
    }
}

void WidgetStackWidgetTilesRow::setConfig(const WidgetStackConfig& config) {
    m_inputs.config = config;
    const QString identity = tilesIdentity();
    if (identity != m_identity) {
        m_identity = identity;
        // Tiles of widgets that have gone are no longer hovered or under a drag.
        if (m_hovered && !indexOf(*m_hovered)) m_hovered.reset();
        if (m_dropTarget && !indexOf(*m_dropTarget)) m_dropTarget.reset();
        m_scroll->update(*m_view);
        return;
    }
    refreshTiles();
}

// Doesn't emit selectionChosen, unlike clickTile(), so an owner that sets the selection in answer
// to that signal causes no loop.
void WidgetStackWidgetTilesRow::setSelectedWidgetId(const std::optional<QString>& id) {
    if (m_selected == id) return;
    m_selected = id;
    refreshTiles();
}

// Edits name widgets by id and capture by value, so they don't depend on the row's config or tiles
// when the owner runs them. An edit returns whether it changed the stack.
void WidgetStackWidgetTilesRow::apply(const StackEdit& edit) {
    if (m_inputs.edit) m_inputs.edit(edit);
}

void WidgetStackWidgetTilesRow::clickTile(int index) {
    const auto& widgets = m_inputs.config.widgetInstances;
    if (index < 0 || index >= int(widgets.size())) return;
    m_selected = widgets[std::size_t(index)].id;
    refreshTiles();
    Q_EMIT selectionChosen(m_selected);
}

// The index is turned into an id, so the hover stays with its widget when the order changes. No
// index, or one out of range, means nothing is hovered.
void WidgetStackWidgetTilesRow::hoverTile(const std::optional<int>& index) {
    const auto& widgets = m_inputs.config.widgetInstances;
    std::optional<QString> hovered;
    if (index && *index >= 0 && *index < int(widgets.size())) hovered = widgets[std::size_t(*index)].id;
    if (hovered == m_hovered) return;
    m_hovered = hovered;
    refreshTiles();
}

void WidgetStackWidgetTilesRow::setDropTarget(const std::optional<int>& index) {
    const auto& widgets = m_inputs.config.widgetInstances;
    std::optional<QString> target;
    if (index && *index >= 0 && *index < int(widgets.size())) target = widgets[std::size_t(*index)].id;
    if (target == m_dropTarget) return;
    m_dropTarget = target;
    refreshTiles();
}

bool WidgetStackWidgetTilesRow::handleDrop(const QStringList& items, int index) {
    // Cleared before the checks, so the highlight also goes when the drop is refused.
    setDropTarget(std::nullopt);
    const auto& widgets = m_inputs.config.widgetInstances;
    if (items.isEmpty() || index < 0 || index >= int(widgets.size())) return false;
    const QString dropped = items.front();
    // Refuses a widget dropped on itself and text that isn't the id of a widget in this stack.
    if (dropped == widgets[std::size_t(index)].id || !indexOf(dropped)) return false;
    apply([dropped, index](WidgetStackConfig& stack) { return moveWidget(stack, dropped, index); });
    // Means that the edit was handed on; whether it changed the stack is for moveWidget() to
    // report to the one who runs it.
    return true;
}

void WidgetStackWidgetTilesRow::clickStar(int index) {
    const auto& widgets = m_inputs.config.widgetInstances;
    if (index < 0 || index >= int(widgets.size())) return;
    const QString id = widgets[std::size_t(index)].id;
    const bool wasPrimary = isPrimary(m_inputs.config, index);
    apply([id, wasPrimary](WidgetStackConfig& stack) { return togglePrimary(stack, id, wasPrimary); });
}

void WidgetStackWidgetTilesRow::pickWidget(const WidgetDefinition& definition) {
    const QString typeId = definition.id;
    apply([typeId](WidgetStackConfig& stack) { return addWidget(stack, typeId); });
    if (m_sheet) {
        m_sheet->dismiss();
        // This runs inside the sheet's own callback, so the sheet is deleted later rather than
        // while its code is still on the call stack.
        m_sheet->deleteLater();
    }
}

void WidgetStackWidgetTilesRow::openAddSheet() {
    if (m_sheet) return;
    // The sheet is parented to the window, not to the row, so it can outlive the row; its
    // callbacks check the guarded pointer first.
    const QPointer<WidgetStackWidgetTilesRow> self(this);
    m_sheet = new WidgetStackAddWidgetSheet(
        m_inputs.config, m_inputs.marketplace,
        [self](const WidgetDefinition& definition) {
            if (self) self->pickWidget(definition);
        },
        [self] {
            if (!self || !self->m_sheet) return;
            self->m_sheet->dismiss();
            self->m_sheet->deleteLater();
        },
        window());
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet->show();
}

// The caller owns the menu, which is empty for an index out of range. Its actions hold the
// widget's id and the index it had when the menu was built.
std::unique_ptr<QMenu> WidgetStackWidgetTilesRow::contextMenu(int index) {
    auto menu = std::make_unique<QMenu>();
    const auto& widgets = m_inputs.config.widgetInstances;
    const int count = int(widgets.size());
    if (index < 0 || index >= count) return menu;
    const QString id = widgets[std::size_t(index)].id;
    const QPointer<WidgetStackWidgetTilesRow> self(this);
    const QColor glyph = palette().color(QPalette::WindowText);
    QAction* left = menu->addAction(SymbolCatalog::icon(QStringLiteral("arrow.left"), glyph),
                                    tilesText("Move Left", "Widget tile menu item"));
    // Disabled at the first tile, as Move Right is at the last; moveWidget() would refuse the
    // resulting target of -1 or count anyway.
    left->setEnabled(index > 0);
    connect(left, &QAction::triggered, this, [self, id, index] {
        if (self) self->apply([id, index](WidgetStackConfig& stack) { return moveWidget(stack, id, index - 1); });
    });
    QAction* right = menu->addAction(SymbolCatalog::icon(QStringLiteral("arrow.right"), glyph),
                                     tilesText("Move Right", "Widget tile menu item"));
    right->setEnabled(index < count - 1);
    connect(right, &QAction::triggered, this, [self, id, index] {
        if (self) self->apply([id, index](WidgetStackConfig& stack) { return moveWidget(stack, id, index + 1); });
    });
    menu->addSeparator();
    QAction* remove = menu->addAction(SymbolCatalog::icon(QStringLiteral("minus.circle"), QColor(255, 59, 48)),
                                      tilesText("Remove", "Widget tile menu item"));
    connect(remove, &QAction::triggered, this, [self, id] {
        if (!self) return;
        self->apply([id](WidgetStackConfig& stack) { return removeWidget(stack, id); });
        // Checked again because the owner's callback, run by apply(), may have destroyed the row.
        // A removed widget can't stay selected, so the owner is told that nothing is.
        if (self && self->m_selected == id) {
            self->m_selected.reset();
            Q_EMIT self->selectionChosen(std::nullopt);
        }
    });
    return menu;
}

QWidget* WidgetStackWidgetTilesRow::tile(int index) const {
    return index >= 0 && index < m_tiles.size() ? m_tiles[index] : nullptr;
}

int WidgetStackWidgetTilesRow::tileCount() const {
    return int(m_tiles.size());
}

bool WidgetStackWidgetTilesRow::starShown(int index) const {
    const QWidget* shown = tile(index);
    return shown && static_cast<const StackTileView*>(shown)->starShown();
}

bool WidgetStackWidgetTilesRow::isSupported(int index) const {
    const auto& widgets = m_inputs.config.widgetInstances;
    // An index out of range counts as supported, so tileToolTip() goes on to its own range check
    // and returns an empty text instead of the warning.
    if (index < 0 || index >= int(widgets.size())) return true;
    const int most = m_inputs.marketplace ? m_inputs.marketplace->maxSlotSpan(widgets[std::size_t(index)].typeId) : 3;
    // The same comparison as in the footnote's text(), so the faded tiles are those of the widgets
    // it names; the two must change together.
    return most >= span();
}

QString WidgetStackWidgetTilesRow::tileToolTip(int index) const {
    if (!isSupported(index))
        return tilesText("This widget doesn't support the stack's current size and won't appear on the dock until the "
                         "size changes.",
                         "Unsupported widget tile tooltip");
    const auto& widgets = m_inputs.config.widgetInstances;
    if (index < 0 || index >= int(widgets.size())) return {};
    // The full name, which the tile's caption may have cut short.
    return WidgetStackSizeFootnote::widgetName(widgets[std::size_t(index)].typeId, m_inputs.marketplace);
}

} // namespace quayline
