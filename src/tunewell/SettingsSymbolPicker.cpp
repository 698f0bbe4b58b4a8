#include "tunewell/SettingsSymbolPicker.h"

#include "core/SymbolCatalog.h"
#include "tunewell/SettingsAppearance.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tunewell {

namespace {
constexpr QSize cell(104, 64); // wide enough for most names on one line
constexpr int symbolSide = 24;
} // namespace

SettingsSymbolPicker::SettingsSymbolPicker(QString selectedSymbol, std::function<void(const QString&)> onSelect,
                                           QWidget* parent)
    : QWidget(parent)
    , m_selectedSymbol(std::move(selectedSymbol))
    , m_onSelect(std::move(onSelect))
    , m_search(new QLineEdit)
    , m_grid(new QListWidget) {
    //: Placeholder of the symbol picker's search field
    m_search->setPlaceholderText(QCoreApplication::translate("Tunewell", "Search symbols"));
    m_search->setClearButtonEnabled(true);
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setMovement(QListView::Static);
    m_grid->setUniformItemSizes(true);
    m_grid->setGridSize(cell);
    m_grid->setIconSize(QSize(symbolSide, symbolSide));
    m_grid->setWordWrap(true);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setMinimumSize(cell.width() * 5 + 24, cell.height() * 5);
    for (const QString& name : quayline::SymbolCatalog::names()) {
        auto* item = new QListWidgetItem(name, m_grid);
        item->setToolTip(name);
        item->setSizeHint(cell - QSize(4, 4));
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        if (name == m_selectedSymbol) item->setSelected(true);
    }
    drawSymbols();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_search);
    layout->addWidget(m_grid, 1);
    connect(m_search, &QLineEdit::textChanged, this, &SettingsSymbolPicker::filter);
    connect(m_grid, &QListWidget::itemClicked, this, &SettingsSymbolPicker::choose);
    connect(m_grid, &QListWidget::itemActivated, this, &SettingsSymbolPicker::choose);
}

void SettingsSymbolPicker::setSelectedSymbol(const QString& symbol) {
    if (m_selectedSymbol == symbol) return;
    m_selectedSymbol = symbol;
    for (int row = 0; row < m_grid->count(); ++row)
        m_grid->item(row)->setSelected(m_grid->item(row)->text() == symbol);
    Q_EMIT selectedSymbolChanged(symbol);
}

QStringList SettingsSymbolPicker::shownSymbols() const {
    QStringList shown;
    for (int row = 0; row < m_grid->count(); ++row)
        if (!m_grid->item(row)->isHidden()) shown << m_grid->item(row)->text();
    return shown;
}

bool SettingsSymbolPicker::matches(const QString& name, const QString& query) {
    const QStringList words = query.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return std::all_of(words.begin(), words.end(),
                       [&](const QString& word) { return name.contains(word, Qt::CaseInsensitive); });
}

void SettingsSymbolPicker::filter(const QString& query) {
    for (int row = 0; row < m_grid->count(); ++row)
        m_grid->item(row)->setHidden(!matches(m_grid->item(row)->text(), query));
}

void SettingsSymbolPicker::choose(QListWidgetItem* item) {
    if (!item) return;
    const QString name = item->text();
    setSelectedSymbol(name);
    if (m_onSelect) m_onSelect(name);
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(name);
}

void SettingsSymbolPicker::drawSymbols() {
    const QColor ink = primaryColor(palette(), 0.76);
    for (int row = 0; row < m_grid->count(); ++row)
        m_grid->item(row)->setIcon(quayline::SymbolCatalog::icon(m_grid->item(row)->text(), ink));
}

void SettingsSymbolPicker::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) drawSymbols();
}

} // namespace tunewell
