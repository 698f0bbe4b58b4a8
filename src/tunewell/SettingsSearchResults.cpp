#include "tunewell/SettingsSearchResults.h"

#include "tunewell/SettingsAppearance.h"

#include "core/SymbolCatalog.h"

#include <QEnterEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <map>

namespace tunewell {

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
// under the pointer. The whole plate takes the click.
class SettingsSearchResults::Row : public QWidget {
public:
    Row(const SettingsSearchResult& result, std::function<void()> action, const QFont& base, const QPalette& palette)
        : m_action(std::move(action)) {
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(result.item.title);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 7, 10, 7);
        row->setSpacing(10);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto* title = label(result.item.title, settingsFont(base, 13, QFont::Medium), palette.color(QPalette::Text));
        texts->addWidget(title);
        if (!result.item.description.isEmpty())
            texts->addWidget(
                label(result.item.description, settingsFont(base, 11, QFont::Normal), primaryColor(palette, 0.62)));
        row->addLayout(texts, 1);
        if (result.item.section)
            row->addWidget(
                label(*result.item.section, settingsFont(base, 10, QFont::Normal), primaryColor(palette, 0.62)));
        row->addWidget(symbol(QStringLiteral("chevron.right"), 9, primaryColor(palette, 0.68), devicePixelRatioF()));
        for (QLabel* text : findChildren<QLabel*>())
            text->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    bool isHovered() const { return m_hovered; }

protected:
    void enterEvent(QEnterEvent*) override { setHovered(true); }
    void leaveEvent(QEvent*) override { setHovered(false); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) m_action();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = isDarkAppearance(palette());
        const qreal fill = m_hovered ? (dark ? 0.14 : 0.09) : (dark ? 0.1 : 0.05);
        QPainterPath plate;
        plate.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 8, 8);
        painter.fillPath(plate, primaryColor(palette(), fill));
        painter.setPen(QPen(primaryColor(palette(), m_hovered ? 0.22 : 0.12), 0.5));
        painter.drawPath(plate);
    }

private:
    void setHovered(bool hovered) {
        if (hovered == m_hovered) return;
        m_hovered = hovered;
        update();
    }

    std::function<void()> m_action;
    bool m_hovered = false;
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
    for (const Row* row : m_rows) ids << row->objectName();
    return ids;
}

QWidget* SettingsSearchResults::rowOf(const QString& id) const {
    for (Row* row : m_rows)
        if (row->objectName() == id) return row;
    return nullptr;
}

QStringList SettingsSearchResults::groupTitles() const {
    QStringList titles;
    if (!m_list) return titles;
    for (const QLabel* title : m_list->findChildren<QLabel*>(QStringLiteral("groupTitle")))
        titles << title->text();
    return titles;
}

void SettingsSearchResults::rebuild() {
    m_rows.clear();
    delete m_list;
    m_list = nullptr;
    delete m_empty;
    m_empty = nullptr;
    const QPalette colours = palette();
    if (m_engine->results().empty()) {
        m_scroll->hide();
        m_empty = new QWidget;
        m_empty->setFixedHeight(emptyStateHeight);
        auto* column = new QVBoxLayout(m_empty);
        column->setSpacing(12);
        column->addStretch(1);
        column->addWidget(
            symbol(QStringLiteral("magnifyingglass"), 32, primaryColor(colours, 0.62), devicePixelRatioF()), 0,
            Qt::AlignHCenter);
        column->addWidget(label(tr("No results for “%1”").arg(m_engine->query()),
                                settingsFont(font(), 13, QFont::Normal), primaryColor(colours, 0.76)),
                          0, Qt::AlignHCenter);
        column->addWidget(label(tr("Try a different search term"), settingsFont(font(), 11, QFont::Normal),
                                primaryColor(colours, 0.62)),
                          0, Qt::AlignHCenter);
        column->addStretch(1);
        m_layout->addWidget(m_empty);
        setFixedHeight(emptyStateHeight);
        return;
    }

    m_list = new QWidget;
    m_list->setAutoFillBackground(false);
    auto* groups = new QVBoxLayout(m_list);
    groups->setContentsMargins(8, 8, 8, 8);
    groups->setSpacing(10);
    for (const Group& group : groupedResults(m_engine->results(), m_pages)) {
        auto* column = new QVBoxLayout;
        column->setSpacing(6);
        auto* title = label(group.page.title, settingsFont(font(), 11, QFont::DemiBold), primaryColor(colours, 0.76));
        title->setObjectName(QStringLiteral("groupTitle"));
        title->setContentsMargins(4, 0, 0, 0);
        column->addWidget(title);
        auto* rows = new QVBoxLayout;
        rows->setSpacing(4);
        for (const SettingsSearchResult& result : group.results) {
            auto* row = new Row(
                result,
                [this, item = result.item] {
                    if (m_onSelect) m_onSelect(item);
                },
                font(), colours);
            row->setObjectName(result.item.id);
            rows->addWidget(row);
            m_rows.push_back(row);
        }
        column->addLayout(rows);
        groups->addLayout(column);
    }
    groups->addStretch(1);
    m_scroll->setWidget(m_list);
    m_scroll->show();
    // The list's own height up to the limit; beyond it the list scrolls.
    setFixedHeight(std::min(m_list->sizeHint().height(), int(maxHeight)));
}

SettingsSearchDropdown::SettingsSearchDropdown(SettingsSearchEngine* engine, std::vector<SettingsSearchPage> pages,
                                               int topInset, SettingsSearchResults::OnSelect onSelect, QWidget* over)
    : QWidget(over)
    , m_engine(engine)
    , m_topInset(topInset) {
    m_results = new SettingsSearchResults(engine, std::move(pages), std::move(onSelect), this);
    m_results->setFixedWidth(panelWidth);
    m_results->installEventFilter(this);
    connect(engine, &SettingsSearchEngine::queryChanged, this, &SettingsSearchDropdown::follow);
    if (over) over->installEventFilter(this);
    follow();
}

QRect SettingsSearchDropdown::panelGeometry() const {
    return m_results->geometry().translated(pos());
}

bool SettingsSearchDropdown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent()) {
        if (event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        // Stays on top of views the covered one adds later.
        if (event->type() == QEvent::ChildAdded && isVisible()) raise();
    } else if (watched == m_results && event->type() == QEvent::Resize) {
        place();
    }
    return QWidget::eventFilter(watched, event);
}

void SettingsSearchDropdown::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void SettingsSearchDropdown::follow() {
    setVisible(m_engine->hasQuery());
    if (isHidden()) return;
    if (parentWidget()) setGeometry(parentWidget()->rect());
    place();
    raise();
}

void SettingsSearchDropdown::place() {
    m_results->move(leadingInset, m_topInset);
    const QRect panel = m_results->geometry();
    // Draws and takes the pointer only in the panel and its shadow.
    setMask(QRegion(panel.adjusted(-shadowReach, -shadowReach, shadowReach, shadowReach)));
    update();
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
    plate.addRoundedRect(panel, 12, 12);
    painter.fillPath(plate, palette().color(QPalette::Window));
    QPainterPath border;
    border.addRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), 11.5, 11.5);
    painter.setPen(QPen(primaryColor(palette(), 0.14), 1));
    painter.drawPath(border);
}

} // namespace tunewell
