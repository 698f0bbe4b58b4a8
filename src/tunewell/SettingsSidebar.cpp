/*
 * Turns the table of settings tabs into a flat list of header and tab rows, paints those rows and
 * decides what choosing one does. The view turns a selection change into a choice. The choice
 * updates the model's selected or armed tab, the model reports the changed role, and the delegate
 * reads the roles back when it repaints. The selected tab's id is held by both the view and the
 * model, so the view sets the two together. The selection the list view itself keeps is only an
 * input: after each choice it is put back on the selected page.
 */
#include "tunewell/SettingsSidebar.h"

#include "core/SymbolCatalog.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsMotion.h"
#include "tunewell/SettingsNewBadgeDot.h"
#include "tunewell/SettingsNewBadgeRegistry.h"
#include "tunewell/SettingsTabIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tunewell {

namespace {
const QColor dangerRed(255, 59, 48);
constexpr double armedOpacity = 0.7;
constexpr double armResponse = 0.225;
constexpr int rowPadding = 2;
constexpr int rowLeading = 8;
constexpr int iconTitleSpacing = 7;
constexpr int headerTop = 12;
constexpr int headerBottom = 2;
constexpr int headerLeading = 6;
constexpr double titlePoints = 13;
constexpr double headerPoints = 11;
} // namespace

// Each tab is compared only with the section added last, so table order is kept and a group that
// comes back later starts a new section. Groups A, A, none, A give three sections: A with two
// tabs, one without a key, and A again. Neighbouring tabs without a group share one section. An
// empty table gives no sections.
QList<SettingsSidebarSection> settingsSidebarSections(const QList<SettingsTab>& tabs) {
    QList<SettingsSidebarSection> sections;
    for (const SettingsTab& tab : tabs) {
        if (sections.isEmpty() || sections.last().key != tab.group) sections.append({tab.group, {}});
        sections.last().tabs.append(tab);
    }
    return sections;
}

SettingsSidebarModel::SettingsSidebarModel(const QList<SettingsTab>& tabs, SettingsNewBadgeRegistry* registry,
                                           QObject* parent)
    : QAbstractListModel(parent)
    , m_tabs(tabs)
    , m_registry(registry) {
    // Counts through all sections without restarting. The sections keep the order of the table, so
    // the count is also the tab's index in m_tabs. Three tabs with groups none, A, A give the rows
    // tab 0, header A, tab 1, tab 2.
    int tab = 0;
    for (const SettingsSidebarSection& section : settingsSidebarSections(tabs)) {
        if (section.key) m_rows.append({section.key, -1});
        for (int i = 0; i < section.tabs.size(); ++i)
            m_rows.append({std::nullopt, tab++});
    }
    // The dots follow the registry in place: no rebuild, no reset.
    if (registry)
        m_registryChanges = connect(registry, &SettingsNewBadgeRegistry::newItemsChanged, this,
                                    [this] { tabRowsChanged(HasNewItemsRole); });
}

void SettingsSidebarModel::setRegistry(SettingsNewBadgeRegistry* registry) {
    if (registry == m_registry) return;
    // Without this the previous registry, if it still lives, would go on refreshing the rows.
    disconnect(m_registryChanges);
    m_registry = registry;
    if (registry)
        m_registryChanges = connect(registry, &SettingsNewBadgeRegistry::newItemsChanged, this,
                                    [this] { tabRowsChanged(HasNewItemsRole); });
    // The new registry may answer differently from the old one at once, before it has signalled
    // any change. With a null registry this takes the dots away.
    tabRowsChanged(HasNewItemsRole);
}

int SettingsSidebarModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SettingsSidebarModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const Row& row = m_rows.at(index.row());
    // Header rows must be answered here in full: their tab index is -1, which must not reach the
    // m_tabs lookup below.
    if (row.header) {
        switch (role) {
        case Qt::DisplayRole:
            return row.header->toUpper();
        case Qt::AccessibleTextRole:
            // The text as the table spells it; only the drawn text is in capitals.
            return *row.header;
        case IsHeaderRole:
            return true;
        default:
            return {};
        }
    }
    const SettingsTab& tab = m_tabs.at(row.tab);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return tab.title;
    case TabIDRole:
        return tab.id;
    case IsHeaderRole:
        return false;
    case IsSelectedRole:
        return tab.id == m_selectedTab;
    case IsArmedRole:
        return m_armed == tab.id;
    case HasNewItemsRole:
        // The registry is held by a QPointer, so one that has been destroyed reads as null and the
        // row simply shows no dot.
        return bool(m_registry && m_registry->hasNewItems(tab.id));
    case OpacityRole: {
        // value() gives null for a tab that has never been armed and, unlike operator[], adds no
        // entry. Such a row is drawn at full opacity.
        const SettingsMotion* opacity = m_armOpacity.value(tab.id);
        return opacity ? opacity->value() : 1.0;
    }
    default:
        return {};
    }
}

Qt::ItemFlags SettingsSidebarModel::flags(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    // A header can be neither chosen nor landed on with the arrow keys.
    if (m_rows.at(index.row()).header) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QModelIndex SettingsSidebarModel::indexOfTab(qint64 id) const {
    for (int i = 0; i < m_rows.size(); ++i)
        if (!m_rows.at(i).header && m_tabs.at(m_rows.at(i).tab).id == id) return index(i);
    return {};
}

// The pointer leads into the model's own list, which is filled once at construction, so it holds
// as long as the model does. Headers, invalid indexes and indexes of another model give null, and
// callers must check for it.
const SettingsTab* SettingsSidebarModel::tabAt(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this || index.row() >= m_rows.size()) return nullptr;
    const Row& row = m_rows.at(index.row());
    return row.header ? nullptr : &m_tabs.at(row.tab);
}

void SettingsSidebarModel::setSelectedTab(qint64 id) {
    if (m_selectedTab == id) return;
    m_selectedTab = id;
    tabRowsChanged(IsSelectedRole);
}

// At most one tab is armed. Going from tab 5 to tab 7 starts two springs, 5 back towards 1 and 7
// towards 0.7; passing nullopt only releases the armed one.
void SettingsSidebarModel::setArmed(std::optional<qint64> id) {
    if (m_armed == id) return;
    const std::optional<qint64> disarmed = m_armed;
    m_armed = id;
    tabRowsChanged(IsArmedRole);
    if (disarmed) armOpacity(*disarmed).animateTo(1, SettingsTiming::spring(armResponse));
    if (id) armOpacity(*id).animateTo(armedOpacity, SettingsTiming::spring(armResponse));
}

SettingsMotion& SettingsSidebarModel::armOpacity(qint64 id) {
    // A reference to the hash slot: operator[] inserts a null pointer for a new id, and the
    // assignment below fills that same slot. The motion is owned by the model and starts at 1, the
    // opacity the row had without it.
    SettingsMotion*& motion = m_armOpacity[id];
    if (!motion) {
        motion = new SettingsMotion(1, this);
        connect(motion, &SettingsMotion::valueChanged, this, [this, id] {
            const QModelIndex row = indexOfTab(id);
            if (row.isValid()) Q_EMIT dataChanged(row, row, {OpacityRole});
        });
    }
    return *motion;
}

void SettingsSidebarModel::tabRowsChanged(int role) {
    // With no rows the last index would be row -1. Otherwise one signal spans the whole list,
    // headers included, which is simpler than finding the tabs affected.
    if (m_rows.isEmpty()) return;
    Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {role});
}

void SettingsSidebarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const QPalette& palette = option.palette;
    const QRectF bounds = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (index.data(SettingsSidebarModel::IsHeaderRole).toBool()) {
        painter->setFont(settingsFont(option.font, headerPoints, QFont::DemiBold));
        painter->setPen(primaryColor(palette, 0.76));
        const QRectF text = bounds.adjusted(headerLeading, headerTop, 0, -headerBottom);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
        return;
    }
    // Tab rows need the model itself, not just its roles. Behind a proxy model the cast would give
    // null and the row would stay blank.
    const auto* model = qobject_cast<const SettingsSidebarModel*>(index.model());
    const SettingsTab* tab = model ? model->tabAt(index) : nullptr;
    if (!tab) {
        painter->restore();
        return;
    }
    const bool selected = index.data(SettingsSidebarModel::IsSelectedRole).toBool();
    if (selected) {
        QPainterPath highlight;
        highlight.addRoundedRect(bounds.adjusted(2, 0, -2, 0), 6, 6);
        painter->fillPath(highlight, palette.color(QPalette::Highlight));
    }
    // Set after the highlight is filled, so arming dims the icon, dot and title but not the
    // highlight. The restore() at the end undoes it for the next row.
    painter->setOpacity(index.data(SettingsSidebarModel::OpacityRole).toDouble());

    const QRectF icon(bounds.left() + rowLeading, bounds.center().y() - iconSize / 2.0, iconSize, iconSize);
    if (tab->color) {
        paintSettingsTabIcon(*painter, icon, tab->icon, tab->isDanger ? dangerRed : *tab->color, selected);
    } else {
        // Danger is tested before selection, so a danger tab keeps its red in either state.
        const QColor colour = tab->isDanger ? dangerRed
                              : selected    ? QColor(255, 255, 255)
                                            : primaryColor(palette, 0.68);
        // 22 * 0.75 is 16.5, which lround takes to 17 points.
        const int glyph = int(std::lround(iconSize * 0.75));
        const QImage symbol = quayline::SymbolCatalog::render(tab->icon, QSize(glyph, glyph), colour,
                                                              painter->device()->devicePixelRatioF());
        if (!symbol.isNull())
            painter->drawImage(QRectF(icon.center().x() - glyph / 2.0, icon.center().y() - glyph / 2.0, glyph, glyph),
                               symbol);
    }
    // Overhangs the icon's corner as a setting's dot does; the row has leading room around the icon.
    if (index.data(SettingsSidebarModel::HasNewItemsRole).toBool())
        paintSettingsNewBadgeDot(*painter,
                                 QRectF(icon.right() - SettingsNewBadgeDot::diameter + SettingsNewBadgeDot::overhang,
                                        icon.top() - SettingsNewBadgeDot::overhang, SettingsNewBadgeDot::diameter,
                                        SettingsNewBadgeDot::diameter));

    painter->setFont(settingsFont(option.font, titlePoints, QFont::Normal));
    painter->setPen(tab->isDanger ? dangerRed
                    : selected    ? palette.color(QPalette::HighlightedText)
                                  : primaryColor(palette));
    // In a row 200 points wide starting at 0, the icon spans 8 to 30 and the title starts at 37,
    // leaving it 163 points before it is elided.
    const QRectF text(icon.right() + iconTitleSpacing, bounds.top(), bounds.right() - icon.right() - iconTitleSpacing,
                      bounds.height());
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      painter->fontMetrics().elidedText(tab->title, Qt::ElideRight, int(text.width())));
    painter->restore();
}

// Must measure with the same fonts and paddings that paint() uses, or text would be clipped. A tab
// row is 30 points high (22 + 2 * 2 + 4) until the title font grows taller than the icon.
QSize SettingsSidebarDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (index.data(SettingsSidebarModel::IsHeaderRole).toBool()) {
        const QFontMetrics metrics(settingsFont(option.font, headerPoints, QFont::DemiBold));
        return {option.rect.width(), headerTop + metrics.height() + headerBottom};
    }
    const QFontMetrics metrics(settingsFont(option.font, titlePoints, QFont::Normal));
    return {option.rect.width(), std::max(iconSize, metrics.height()) + 2 * rowPadding + 4};
}

SettingsSidebar::SettingsSidebar(qint64 selectedTab, const QList<SettingsTab>& tabs,
                                 SettingsNewBadgeRegistry* newBadgeRegistry, QWidget* parent)
    : QListView(parent)
    , m_tabs(tabs)
    , m_model(new SettingsSidebarModel(tabs, newBadgeRegistry, this))
    , m_selectedTab(selectedTab) {
    setModel(m_model);
    setItemDelegate(new SettingsSidebarDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Headers and tabs differ in height, so the view has to ask for each row's size.
    setUniformItemSizes(false);
    // The list's own background is clear: the window's material shows through.
    viewport()->setAutoFillBackground(false);
    m_model->setSelectedTab(selectedTab);
    // Done before the connection below, so that showing the initial page is not taken for a
    // choice. The connection also has to follow setModel(), which gives the view a new selection
    // model.
    showSelectedTab();
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &SettingsSidebar::selectionMoved);
}

void SettingsSidebar::paintEvent(QPaintEvent* event) {
    QListView::paintEvent(event);
    // Rows fade out over the last points at the top and bottom edges, into the material behind them.
    QPainter painter(viewport());
    const QColor material = palette().color(QPalette::Window);
    // The same colour at zero alpha, so the gradient fades only in opacity and does not shift in
    // hue on the way.
    QColor clear = material;
    clear.setAlpha(0);
    const int height = viewport()->height();
    QLinearGradient top(0, 0, 0, edgeFade);
    top.setColorAt(0, material);
    top.setColorAt(1, clear);
    painter.fillRect(QRect(0, 0, viewport()->width(), edgeFade), top);
    QLinearGradient bottom(0, height - edgeFade, 0, height);
    bottom.setColorAt(0, clear);
    bottom.setColorAt(1, material);
    painter.fillRect(QRect(0, height - edgeFade, viewport()->width(), edgeFade), bottom);
}

void SettingsSidebar::setSelectedTab(qint64 id) {
    m_selectedTab = id;
    m_model->setSelectedTab(id);
    showSelectedTab();
}

void SettingsSidebar::activate(qint64 id) {
    choose(id);
    showSelectedTab();
}

// With a danger tab 9, a first choose(9) arms it and a second runs its action. A choose(3) in
// between disarms it, and 9 needs two choices again. An unknown id changes nothing, not even the
// armed tab.
void SettingsSidebar::choose(qint64 id) {
    const auto tab = std::find_if(m_tabs.cbegin(), m_tabs.cend(), [id](const SettingsTab& t) { return t.id == id; });
    if (tab == m_tabs.cend()) return;
    if (tab->isDanger) {
        if (m_armedDangerAction == tab->id) {
            // Disarmed before the action runs, so the action finds the sidebar at rest and the
            // next choice arms afresh.
            m_armedDangerAction.reset();
            m_model->setArmed(std::nullopt);
            if (tab->action) tab->action();
        } else {
            m_armedDangerAction = tab->id;
            m_model->setArmed(tab->id);
        }
        // A danger tab never becomes the selected page, so m_selectedTab stays as it was.
        return;
    }
    m_armedDangerAction.reset();
    m_model->setArmed(std::nullopt);
    if (tab->action) {
        const auto action = tab->action; // the action may rebuild the window around us
        action();
        return;
    }
    m_selectedTab = tab->id;
    m_model->setSelectedTab(tab->id);
    Q_EMIT tabSelected(tab->id);
}

// Moving the selection back to the selected page is also what makes the second click on a danger
// row work: the row is no longer selected by then, so clicking it changes the selection and
// arrives here again.
void SettingsSidebar::selectionMoved() {
    if (m_showing) return;
    const QModelIndexList chosen = selectionModel()->selectedIndexes();
    const SettingsTab* tab = chosen.isEmpty() ? nullptr : m_model->tabAt(chosen.first());
    if (tab && tab->id != m_selectedTab) choose(tab->id);
    // After the view has finished moving its selection and current row, which it does after telling of the change.
    QMetaObject::invokeMethod(this, &SettingsSidebar::showSelectedTab, Qt::QueuedConnection);
}

void SettingsSidebar::showSelectedTab() {
    // The highlight is the selected page's, whatever row was clicked last.
    m_showing = true;
    // Changing the selection signals synchronously, so m_showing has to stay set across both
    // branches; otherwise selectionMoved() would queue this method again after each call. An id
    // without a row leaves nothing highlighted.
    const QModelIndex row = m_model->indexOfTab(m_selectedTab);
    if (row.isValid()) {
        selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
    } else {
        selectionModel()->clearSelection();
    }
    m_showing = false;
}

} // namespace tunewell
