#include "tunewell/SettingsSearchResults.h"

#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsMotion.h"

#include <QGraphicsOpacityEffect>

#include "core/SymbolCatalog.h"

#include <QChildEvent>
#include <QEnterEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <map>
#include <utility>

namespace tunewell {

namespace {
constexpr double presenceResponse = 0.18;
constexpr int panelRadius = 12;

// A part of the panel's plate that Qt may take as opaque.
class Backing : public QWidget {
public:
    explicit Backing(QWidget* parent)
        : QWidget(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter(this).fillRect(event->rect(), palette().color(QPalette::Window));
    }
};
} // namespace

namespace {

QLabel* label(const QString& text, const QFont& font, const QColor& colour) {
    auto* shown = new QLabel(text);
    shown->setFont(font);
    QPalette colours = shown->palette();
    colours.setColor(QPalette::WindowText, colour);
    shown->setPalette(colours);
    shown->setTextFormat(Qt::PlainText);
    return shown;
}

QLabel* symbol(const QString& name, int points, const QColor& colour, qreal ratio) {
    auto* shown = new QLabel;
    shown->setPixmap(QPixmap::fromImage(quayline::SymbolCatalog::render(name, QSize(points, points), colour, ratio)));
    return shown;
}

} // namespace

// One hit: title and description on the left, section and chevron on the right, on a rounded plate that lights
// under the pointer. The whole plate takes the click. It draws its texts itself: one widget per hit keeps the
// drop-down quick to build.
class SettingsSearchResults::Row : public QWidget {
public:
    Row(const SettingsSearchItem& item, std::function<void()> action, const QFont& base, const QPixmap& chevron,
        QWidget* parent)
        : QWidget(parent)
        , m_item(item)
        , m_action(std::move(action))
        , m_title(item.title)
        , m_description(item.description)
        , m_section(item.section.value_or(QString()))
        , m_titleFont(settingsFont(base, 13, QFont::Medium))
        , m_descriptionFont(settingsFont(base, 11, QFont::Normal))
        , m_sectionFont(settingsFont(base, 10, QFont::Normal))
        , m_chevron(chevron) {
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(m_title);
        setObjectName(item.id);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    const SettingsSearchItem& item() const { return m_item; }

    QStringList texts() const {
        QStringList shown{m_title};
        if (!m_description.isEmpty()) shown << m_description;
        if (!m_section.isEmpty()) shown << m_section;
        return shown;
    }
    QSize sizeHint() const override {
        int height = QFontMetrics(m_titleFont).height();
        if (!m_description.isEmpty()) height += 1 + QFontMetrics(m_descriptionFont).height();
        return {200, height + 2 * verticalPadding};
    }

protected:
    void enterEvent(QEnterEvent*) override { setHovered(true); }
    void leaveEvent(QEvent*) override { setHovered(false); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) m_action();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette& colours = palette();
        const bool dark = isDarkAppearance(colours);
        const double hover = m_hover ? m_hover->value() : 0;
        const auto mix = [hover](double rest, double hovered) { return rest + (hovered - rest) * hover; };
        const qreal fill = dark ? mix(0.1, 0.14) : mix(0.05, 0.09);
        QPainterPath plate;
        plate.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 8, 8);
        painter.fillPath(plate, primaryColor(colours, fill));
        painter.setPen(QPen(primaryColor(colours, mix(0.12, 0.22)), 0.5));
        painter.drawPath(plate);

        // From the trailing edge: chevron, then the section, then the texts in what is left.
        int trailing = width() - horizontalPadding;
        const QSizeF chevronSize = m_chevron.deviceIndependentSize();
        trailing -= int(chevronSize.width());
        painter.drawPixmap(QPointF(trailing, (height() - chevronSize.height()) / 2), m_chevron);
        trailing -= spacing;
        if (!m_section.isEmpty()) {
            const QFontMetrics metrics(m_sectionFont);
            const int width = metrics.horizontalAdvance(m_section);
            painter.setFont(m_sectionFont);
            painter.setPen(primaryColor(colours, 0.62));
            painter.drawText(QRect(trailing - width, 0, width, height()), Qt::AlignVCenter, m_section);
            trailing -= width + spacing;
        }
        const int available = std::max(0, trailing - horizontalPadding);
        const QFontMetrics titleMetrics(m_titleFont);
        painter.setFont(m_titleFont);
        painter.setPen(colours.color(QPalette::Text));
        painter.drawText(QRect(horizontalPadding, verticalPadding, available, titleMetrics.height()), Qt::AlignLeft,
                         titleMetrics.elidedText(m_title, Qt::ElideRight, available));
        if (!m_description.isEmpty()) {
            const QFontMetrics metrics(m_descriptionFont);
            painter.setFont(m_descriptionFont);
            painter.setPen(primaryColor(colours, 0.62));
            painter.drawText(
                QRect(horizontalPadding, verticalPadding + titleMetrics.height() + 1, available, metrics.height()),
                Qt::AlignLeft, metrics.elidedText(m_description, Qt::ElideRight, available));
        }
    }

private:
    static constexpr int horizontalPadding = 10;
    static constexpr int verticalPadding = 7;
    static constexpr int spacing = 10;

    static constexpr double hoverResponse = 0.12;

    // Made on the first hover: most rows of a long list are never under the pointer.
    void setHovered(bool hovered) {
        if (!m_hover) {
            if (!hovered) return;
            m_hover = new SettingsMotion(0, this);
            m_hover->setObjectName(QStringLiteral("hover"));
            connect(m_hover, &SettingsMotion::valueChanged, this, qOverload<>(&QWidget::update));
        }
        m_hover->animateTo(hovered ? 1 : 0, SettingsTiming::spring(hoverResponse));
    }

    SettingsSearchItem m_item;
    std::function<void()> m_action;
    QString m_title;
    QString m_description;
    QString m_section;
    QFont m_titleFont;
    QFont m_descriptionFont;
    QFont m_sectionFont;
    QPixmap m_chevron;
    SettingsMotion* m_hover = nullptr; // 0 at rest, 1 under the pointer
};

std::vector<SettingsSearchResults::Group>
SettingsSearchResults::groupedResults(const std::vector<SettingsSearchResult>& results,
                                      const std::vector<SettingsSearchPage>& pages) {
    std::map<qint64, std::vector<SettingsSearchResult>> byPage;
    for (const SettingsSearchResult& result : results)
        byPage[result.item.tab].push_back(result);
    struct Ranked {
        Group group;
        qint64 best;
    };
    std::vector<Ranked> ranked;
    for (const SettingsSearchPage& page : pages) {
        const auto found = byPage.find(page.id);
        if (found == byPage.end() || found->second.empty()) continue;
        qint64 best = found->second.front().score;
        for (const SettingsSearchResult& result : found->second)
            best = std::max(best, result.score);
        ranked.push_back({{page, found->second}, best});
        byPage.erase(found); // a page listed twice shows its hits once
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) { return a.best > b.best; });
    std::vector<Group> groups;
    groups.reserve(ranked.size());
    for (Ranked& entry : ranked)
        groups.push_back(std::move(entry.group));
    return groups;
}

SettingsSearchResults::SettingsSearchResults(SettingsSearchEngine* engine, std::vector<SettingsSearchPage> pages,
                                             OnSelect onSelect, QWidget* parent)
    : QWidget(parent)
    , m_engine(engine)
    , m_pages(std::move(pages))
    , m_onSelect(std::move(onSelect)) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_layout->addWidget(m_scroll);
    connect(m_engine, &SettingsSearchEngine::resultsChanged, this, &SettingsSearchResults::rebuild);
    // The results follow the query after the debounce; the empty state names the query as typed at once.
    connect(m_engine, &SettingsSearchEngine::queryChanged, this, [this](const QString& query) {
        if (m_emptyQuery) m_emptyQuery->setText(emptyText(query));
    });
    rebuild();
}

bool SettingsSearchResults::showsEmptyState() const {
    return m_empty && !m_empty->isHidden();
}

bool SettingsSearchResults::scrolls() const {
    return m_list && m_list->sizeHint().height() > maxHeight;
}

QStringList SettingsSearchResults::shownIds() const {
    QStringList ids;
    for (const Row* row : m_rows)
        ids << row->objectName();
    return ids;
}

QWidget* SettingsSearchResults::rowOf(const QString& id) const {
    for (Row* row : m_rows)
        if (row->objectName() == id) return row;
    return nullptr;
}

QStringList SettingsSearchResults::rowTexts(const QString& id) const {
    for (const Row* row : m_rows)
        if (row->objectName() == id) return row->texts();
    return {};
}

QStringList SettingsSearchResults::groupTitles() const {
    QStringList titles;
    for (const QLabel* title : m_titles)
        titles << title->text();
    return titles;
}

QString SettingsSearchResults::emptyText(const QString& query) const {
    return tr("No results for “%1”").arg(query);
}

// Rows are known by their entry: one whose hit stays in the list is the same widget with its hover and a press
// under way, however the list around it changes (a late search for the last letters typed would otherwise take
// the click from a row between its press and its release). Only rows whose hits left go, after the event at hand.
void SettingsSearchResults::rebuild() {
    const std::vector<SettingsSearchResult>& results = m_engine->results();
    if (results.empty()) {
        if (m_empty) return; // the query's text follows on its own
        showEmptyState();
        return;
    }
    const std::vector<Group> groups = groupedResults(results, m_pages);
    std::vector<Shown> shown;
    for (const Group& group : groups) {
        Shown entry{group.page, {}};
        for (const SettingsSearchResult& result : group.results)
            entry.items.push_back(result.item);
        shown.push_back(std::move(entry));
    }
    if (m_list && shown == m_shown) return;
    const bool listed = m_list != nullptr;
    if (!listed) {
        delete m_empty;
        m_empty = nullptr;
        m_emptyQuery = nullptr;
        m_list = new QWidget;
        m_list->setAutoFillBackground(false);
        m_lines = new QVBoxLayout(m_list);
        m_lines->setContentsMargins(8, 8, 8, 8);
        m_lines->setSpacing(0);
    }
    while (QLayoutItem* line = m_lines->takeAt(0))
        delete line; // the widgets stay
    for (QLabel* title : std::exchange(m_titles, {})) {
        title->hide();
        title->deleteLater();
    }
    std::vector<Row*> kept = std::exchange(m_rows, {});
    const QPalette colours = palette();
    QPixmap chevron;
    for (const Shown& group : shown) {
        if (!m_titles.empty()) m_lines->addSpacing(10);
        auto* title = label(group.page.title, settingsFont(font(), 11, QFont::DemiBold), primaryColor(colours, 0.76));
        title->setParent(m_list);
        title->setObjectName(QStringLiteral("groupTitle"));
        title->setContentsMargins(4, 0, 0, 0);
        m_lines->addWidget(title);
        m_titles.push_back(title);
        m_lines->addSpacing(6);
        bool first = true;
        for (const SettingsSearchItem& item : group.items) {
            if (!first) m_lines->addSpacing(4);
            first = false;
            Row* row = nullptr;
            const auto same =
                std::find_if(kept.begin(), kept.end(), [&](const Row* old) { return old && old->item() == item; });
            if (same != kept.end()) {
                row = std::exchange(*same, nullptr);
            } else {
                if (chevron.isNull())
                    chevron = QPixmap::fromImage(
                        quayline::SymbolCatalog::render(QStringLiteral("chevron.right"), QSize(9, 9),
                                                        primaryColor(colours, 0.68), devicePixelRatioF()));
                row = new Row(
                    item,
                    [this, item] {
                        const SettingsSearchItem chosen = item;
                        if (m_onSelect) m_onSelect(chosen);
                    },
                    font(), chevron, m_list);
            }
            m_lines->addWidget(row);
            m_rows.push_back(row);
        }
    }
    m_lines->addStretch(1);
    for (QLabel* title : m_titles)
        title->show();
    for (Row* row : m_rows)
        row->show();
    for (Row* gone : kept)
        if (gone) {
            gone->hide();
            gone->deleteLater();
        }
    m_shown = std::move(shown);
    if (!listed) {
        m_scroll->setWidget(m_list);
        m_scroll->show();
    } else {
        m_scroll->verticalScrollBar()->setValue(0); // other hits start at the top
    }
    // The list's own height up to the limit; beyond it the list scrolls.
    setFixedHeight(std::min(m_list->sizeHint().height(), int(maxHeight)));
}

void SettingsSearchResults::showEmptyState() {
    m_rows.clear();
    m_titles.clear();
    m_shown.clear();
    m_lines = nullptr;
    // A choice empties the query and so comes here from inside a row's click: the old rows go once that click is
    // over.
    if (m_list) {
        m_scroll->takeWidget();
        m_list->hide();
        m_list->setParent(nullptr);
        m_list->deleteLater();
    }
    m_list = nullptr;
    m_scroll->hide();
    const QPalette colours = palette();
    m_empty = new QWidget;
    m_empty->setFixedHeight(emptyStateHeight);
    auto* column = new QVBoxLayout(m_empty);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(symbol(QStringLiteral("magnifyingglass"), 32, primaryColor(colours, 0.62), devicePixelRatioF()),
                      0, Qt::AlignHCenter);
    m_emptyQuery =
        label(emptyText(m_engine->query()), settingsFont(font(), 13, QFont::Normal), primaryColor(colours, 0.76));
    column->addWidget(m_emptyQuery, 0, Qt::AlignHCenter);
    column->addWidget(
        label(tr("Try a different search term"), settingsFont(font(), 11, QFont::Normal), primaryColor(colours, 0.62)),
        0, Qt::AlignHCenter);
    column->addStretch(1);
    m_layout->addWidget(m_empty);
    setFixedHeight(emptyStateHeight);
}

SettingsSearchDropdown::SettingsSearchDropdown(SettingsSearchEngine* engine, std::vector<SettingsSearchPage> pages,
                                               int topInset, SettingsSearchResults::OnSelect onSelect, QWidget* over)
    : QWidget(over)
    , m_engine(engine)
    , m_topInset(topInset) {
    m_results = new SettingsSearchResults(engine, std::move(pages), std::move(onSelect), this);
    m_results->setFixedWidth(panelWidth);
    m_results->installEventFilter(this);
    // Opaque under the panel but for its rounded corners, while it rests: what lies under them is not drawn again
    // when the hits change. Qt leaves out what an opaque sibling covers, not what a child does, so they are the
    // covered view's children, right under this one. The two overlap in the middle and leave the corners out.
    if (over)
        for (QPointer<QWidget>& backing : m_backings) {
            backing = new Backing(over);
            backing->hide();
        }
    m_presence = new SettingsMotion(engine->hasQuery() ? 1 : 0, this);
    m_presence->setObjectName(QStringLiteral("dropdownPresence"));
    connect(m_presence, &SettingsMotion::valueChanged, this, &SettingsSearchDropdown::present);
    connect(engine, &SettingsSearchEngine::queryChanged, this, &SettingsSearchDropdown::follow);
    if (over) over->installEventFilter(this);
    follow();
}

QRect SettingsSearchDropdown::panelGeometry() const {
    return m_results->geometry().translated(pos());
}

bool SettingsSearchDropdown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent()) {
        if (event->type() == QEvent::Resize) place();
        // Stays on top of views the covered one adds later.
        if (event->type() == QEvent::ChildAdded && isVisible() && !m_raising) {
            auto* added = static_cast<QChildEvent*>(event)->child();
            if (added != m_backings[0] && added != m_backings[1]) raiseOver();
        }
    } else if (watched == m_results && event->type() == QEvent::Resize) {
        place();
    }
    return QWidget::eventFilter(watched, event);
}

void SettingsSearchDropdown::follow() {
    const bool active = m_engine->hasQuery();
    // A drop-down on its way out takes no clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents, !active);
    if (active) raiseOver();
    m_presence->animateTo(active ? 1 : 0, SettingsTiming::spring(presenceResponse));
    present();
}

// Fades in and out with the search-active spring; the fade is drawn only while it moves.
void SettingsSearchDropdown::present() {
    const double presence = std::clamp(m_presence->value(), 0.0, 1.0);
    const bool shown = m_engine->hasQuery() || presence > 0;
    // The effect exists only while the fade moves: a widget with one never hides what lies under it, so the page
    // would be drawn again under every change of the hits.
    if (shown && presence < 1) {
        if (!m_fade) {
            m_fade = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(m_fade);
        }
        m_fade->setOpacity(presence);
    } else if (m_fade) {
        setGraphicsEffect(nullptr); // deletes it
        m_fade = nullptr;
    }
    if (!shown) {
        hide();
        showBackings();
        return;
    }
    if (!isHidden()) {
        showBackings();
        return;
    }
    place();
    show();
    raiseOver();
    showBackings();
}

SettingsSearchDropdown::~SettingsSearchDropdown() {
    for (const QPointer<QWidget>& backing : m_backings)
        delete backing.data();
}

// Raising draws again what the raised widget covers: only when something else lies above.
void SettingsSearchDropdown::raiseOver() {
    if (!parentWidget()) return;
    const QObjectList& siblings = parentWidget()->children();
    const qsizetype count = siblings.size();
    const bool backed = m_backings[0] && m_backings[1];
    if (siblings.last() == this &&
        (!backed || (count >= 3 && siblings.at(count - 2) == m_backings[1] && siblings.at(count - 3) == m_backings[0])))
        return;
    m_raising = true;
    for (const QPointer<QWidget>& backing : m_backings)
        if (backing) backing->raise();
    raise();
    m_raising = false;
}

void SettingsSearchDropdown::showBackings() {
    const bool resting = isVisible() && !m_fade;
    for (const QPointer<QWidget>& backing : m_backings)
        if (backing) backing->setVisible(resting);
}

// Only as large as the panel and its shadow, so that a change draws again no more of the view under it than that.
void SettingsSearchDropdown::place() {
    m_results->move(shadowReach, shadowReach);
    const QRect panel = m_results->geometry();
    const QRect bounds(leadingInset - shadowReach, m_topInset - shadowReach, panel.width() + 2 * shadowReach,
                       panel.height() + 2 * shadowReach);
    const QRect onView = panel.translated(bounds.topLeft());
    if (m_backings[0]) m_backings[0]->setGeometry(onView.adjusted(0, panelRadius, 0, -panelRadius));
    if (m_backings[1]) m_backings[1]->setGeometry(onView.adjusted(panelRadius, 0, -panelRadius, 0));
    if (geometry() == bounds) return;
    setGeometry(bounds);
    update(); // the shadow and the plate follow the panel's height
}

void SettingsSearchDropdown::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = QRectF(m_results->geometry());
    // A soft shadow 8 points down: plates spreading over half the blur radius, black at 0.28 in all.
    constexpr int layers = 9;
    for (int layer = layers; layer >= 1; --layer) {
        const qreal spread = 9.0 * layer / layers;
        QPainterPath shade;
        shade.addRoundedRect(panel.translated(0, 8).adjusted(-spread, -spread, spread, spread), 12 + spread,
                             12 + spread);
        painter.fillPath(shade, QColor(0, 0, 0, int(255 * 0.28 / layers)));
    }
    QPainterPath plate;
    plate.addRoundedRect(panel, panelRadius, panelRadius);
    painter.fillPath(plate, palette().color(QPalette::Window));
    QPainterPath border;
    border.addRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), 11.5, 11.5);
    painter.setPen(QPen(primaryColor(palette(), 0.14), 1));
    painter.drawPath(border);
}

} // namespace tunewell
