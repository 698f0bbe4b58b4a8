/*
 * Draws the file search tile for the dock and runs the panel behind it: a search field above a
 * body that shows a hint, progress, a notice or rows. Typing goes to a FileSearchModel, and its
 * signals come back to refresh(), which picks the body from the model's state and the field's
 * text. The selection is an index into the model's results and has to match the order of the rows.
 * Return and a row's own callback both end in openResult().
 */
#include "widgets/files/FileSearchViews.h"

#include "core/PermissionNames.h"
#include "kit/WidgetPanelNotice.h"
#include "kit/WidgetSearchField.h"
#include "kit/WidgetTextStyle.h"
#include "platform/FileLocations.h"
#include "platform/FileViewer.h"
#include "platform/Platform.h"
#include "widgets/files/FilesFileRow.h"
#include "widgets/files/FilesToolkit.h"
#include "widgets/framework/WidgetPanel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quayline {

namespace {} // namespace

QString searchText(const char* text) {
    return QCoreApplication::translate("FileSearch", text);
}

WidgetGlyphTile FileSearchDockView::tile() const {
    WidgetGlyphTile made;
    made.symbol = QStringLiteral("magnifyingglass");
    //: The file search widget's face
    made.title = searchText("Search");
    made.hint = searchText("Find files and apps");
    made.layout = layout;
    return made;
}

void FileSearchLiveDockView::paint(QPainter& painter, const QSizeF& size) {
    FileSearchDockView face{m_layout};
    // The size given at paint time replaces the one in the stored layout, on a copy, so m_layout
    // stays unchanged.
    face.layout.size = size;
    face.tile().paint(painter, QPointF(0, 0), QGuiApplication::palette());
}

// Builds the field and an empty body once; later changes replace just the contents of the body.
// The callbacks of the field capture the panel, which holds the field among its children.
FileSearchPanel::FileSearchPanel(Services services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services)) {
    //: The file search field's placeholder
    m_field = new WidgetSearchField({searchText("Search files and apps"), false, true});
    m_field->setOnSubmit([this] { openSelection(); });
    m_field->setOnMove([this](int delta) { moveSelection(delta); });
    connect(m_field, &WidgetSearchField::textChanged, this, &FileSearchPanel::textChanged);
    m_body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    auto* panel = new WidgetPanel(340, 360, std::nullopt, std::nullopt, {m_field, m_body}, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    // There is no model yet and the field is empty, so this shows the hint.
    refresh();
}

FileSearchPanel::~FileSearchPanel() {
    // stop() emits no signal, so nothing calls refresh() while the panel is being taken down.
    if (m_model) m_model->stop();
}

// Makes the model at the first show or the first typed text, whichever comes first, and connects
// it once. Code that may run earlier has to test m_model for null.
FileSearchModel& FileSearchPanel::ensureModel() {
    if (!m_model) {
        m_model = std::make_unique<FileSearchModel>(m_services.platform);
        connect(m_model.get(), &FileSearchModel::resultsChanged, this, [this] {
            // Set before refresh(), which builds the rows with m_selection already marked. A new
            // list thus starts with its top result selected, even if the user had moved further
            // down.
            setSelection(0);
            refresh();
        });
        connect(m_model.get(), &FileSearchModel::isSearchingChanged, this, &FileSearchPanel::refresh);
        // The model signals results, then the text, then the end of the search. When nothing
        // matched, the panel therefore stays on progress until isSearching turns off and then
        // shows the notice.
        connect(m_model.get(), &FileSearchModel::searchedTextChanged, this, &FileSearchPanel::refresh);
    }
    return *m_model;
}

void FileSearchPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ensureModel();
}

void FileSearchPanel::hideEvent(QHideEvent* event) {
    // Ends the walk when the panel is hidden; the results found so far stay in the model.
    if (m_model) m_model->stop();
    QWidget::hideEvent(event);
}

void FileSearchPanel::textChanged(const QString& text) {
    setSelection(0);
    ensureModel().search(text);
    // Needed where the model has nothing to signal: a single blank typed into the empty field
    // changes none of its state, yet the hint has to go.
    refresh();
}

// Gives the folder that holds the item, with the home folder shortened. For the home "/home/me",
// "/home/me/Docs/a.txt" gives "~/Docs" and "/home/me/a.txt" gives "~". The slash in the test keeps
// "/home/meg" from being shortened.
QString FileSearchPanel::detailOf(const QUrl& url, const QString& home) {
    const QString folder = QFileInfo(url.toLocalFile()).absolutePath();
    if (!home.isEmpty() && (folder == home || folder.startsWith(home + QLatin1Char('/'))))
        return QStringLiteral("~") + folder.mid(home.size());
    return folder;
}

void FileSearchPanel::refresh() {
    const bool searching = m_model && m_model->isSearching();
    const QString searched = m_model ? m_model->searchedText() : QString();
    const std::vector<FileSearchResult> results = m_model ? m_model->results() : std::vector<FileSearchResult>{};
    // The hint needs an empty field and a model at rest. Rows win over progress, so an earlier
    // list stays visible while a new search runs. Content::nothing remains for text that has
    // started no search.
    Content content = Content::nothing;
    if (m_field->text().isEmpty() && searched.isEmpty() && !searching)
        content = Content::hint;
    else if (!searched.isEmpty() || searching)
        content = !results.empty() ? Content::rows : searching ? Content::searching : Content::noResults;
    // Several signals arrive for one search, and rebuilding for each would replace rows that are
    // already right. Lists with the same URLs in the same order count as equal; then just the
    // highlight is renewed. m_hasShown lets the first call through whatever m_content starts as.
    if (m_hasShown && content == m_content && (content != Content::rows || results == m_shown)) {
        setSelection(m_selection);
        return;
    }
    m_hasShown = true;
    m_content = content;
    m_shown = content == Content::rows ? results : std::vector<FileSearchResult>{};
    QLayout* layout = m_body->layout();
    removeLayoutItems(layout);
    // The old scroll area has just been removed from the body, so rows() must not reach it through
    // this pointer. It stays null for every content but rows.
    m_scroll = nullptr;
    switch (content) {
    case Content::hint: {
        auto* hint = new QLabel(
            searchText("Type a name to find files, folders and apps. Press Return to open the top result."));
        hint->setTextFormat(Qt::PlainText);
        hint->setWordWrap(true);
        hint->setAlignment(Qt::AlignCenter);
        hint->setFont(widgetFont(WidgetTextStyle::caption));
        QPalette palette = hint->palette();
        palette.setColor(QPalette::WindowText, widgetForeground(palette, WidgetForeground::secondary));
        hint->setPalette(palette);
        hint->setContentsMargins(8, 0, 8, 0);
        layout->addWidget(hint);
        break;
    }
    case Content::searching:
        layout->addWidget(filesProgressArea(60));
        break;
    case Content::noResults:
        //: The file search panel when nothing matched
        layout->addWidget(new WidgetPanelNotice(
            {QStringLiteral("magnifyingglass"), searchText("No results"), std::nullopt, std::nullopt, {}, 12, 8}));
        break;
    case Content::rows: {
        // Without a platform the home is empty, and detailOf() then gives the whole folder path.
        const QString home = m_services.platform ? m_services.platform->fileLocations().homeDirectory() : QString();
        auto* column = new QWidget;
        auto* columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        columnLayout->setSpacing(0);
        for (size_t i = 0; i < results.size(); ++i) {
            const FileSearchResult& result = results[i];
            // The callback holds its own copy of the result, because `results` is local to this
            // call and the model may replace its list while the row is still shown.
            columnLayout->addWidget(new FilesFileRow({result.url, result.name,
                                                      detailOf(result.url, home), result.icon, int(i) == m_selection,
                                                      [this, result] { openResult(result); }, m_services.revealTitle,
                                                      m_services.reveal}));
        }
        m_scroll = filesRowList(column, int(results.size()), FilesFileRow::rowHeight, listMaxHeight);
        layout->addWidget(m_scroll);
        break;
    }
    case Content::nothing:
        break;
    }
}

// The rows are direct children of the column, added in result order, so position i here stands for
// result i. The list is empty while the body shows something else.
QList<FilesFileRow*> FileSearchPanel::rows() const {
    if (!m_scroll || !m_scroll->widget()) return {};
    return m_scroll->widget()->findChildren<FilesFileRow*>(Qt::FindDirectChildrenOnly);
}

// Takes the index as it is: one outside the rows highlights nothing and scrolls nowhere. Callers
// keep it in range or test it before use.
void FileSearchPanel::setSelection(int selection) {
    m_selection = selection;
    const QList<FilesFileRow*> shown = rows();
    for (qsizetype i = 0; i < shown.size(); ++i)
        shown[i]->setSelected(i == m_selection);
    if (m_scroll && m_selection >= 0 && m_selection < shown.size())
        m_scroll->ensureWidgetVisible(shown[m_selection], 0, 0);
}

void FileSearchPanel::moveSelection(int delta) {
    const int count = m_model ? int(m_model->results().size()) : 0;
    // With no results the upper bound below would be -1, and std::clamp is undefined when the
    // upper bound lies under the lower.
    if (count == 0) return;
    // The selection stops at the ends and does not wrap: with 5 results, moving down from index 4
    // stays at 4.
    setSelection(std::clamp(m_selection + delta, 0, count - 1));
}

void FileSearchPanel::openSelection() {
    // Return can be pressed before there is a model or a result, and the index is tested against
    // the model's current list, not the rows.
    if (!m_model || m_selection < 0 || m_selection >= int(m_model->results().size())) return;
    openResult(m_model->results()[size_t(m_selection)]);
}

void FileSearchPanel::openResult(const FileSearchResult& result) {
    // Opening comes before dismissing, since the result belongs to the model or to a row's
    // callback, and both belong to the panel. Either service may be left unset.
    if (m_services.open) m_services.open(result);
    if (m_services.dismiss) m_services.dismiss();
}

} // namespace quayline
