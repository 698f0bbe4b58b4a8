#pragma once

#include "kit/WidgetGlyphTile.h"
#include "kit/WidgetLayout.h"
#include "widgets/files/FileSearchModel.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace quayline {

// The widget's texts, translated in its context.
QString searchText(const char* text);

class FilesFileRow;
class WidgetSearchField;

// The face: a magnifying glass, with "Search" and its hint where the slot has room. It never changes.
struct FileSearchDockView {
    WidgetLayout layout;

    WidgetGlyphTile tile() const;
};

class FileSearchLiveDockView : public BuiltInWidgetFace {
    Q_OBJECT
public:
    explicit FileSearchLiveDockView(const BuiltInWidgetContext& context, QObject* parent = nullptr)
        : BuiltInWidgetFace(parent)
        , m_layout(context.layout()) {}
    void paint(QPainter& painter, const QSizeF& size) override;

private:
    WidgetLayout m_layout;
};

// The panel: a search field that takes the keyboard, then the hint, the results (the arrows move the selection,
// Return opens it), a progress indicator or "No results". Its model is made when the panel is first shown and
// stopped when it goes away.
class FileSearchPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int listMaxHeight = 342;

    enum class Content { hint, rows, searching, noResults, nothing };

    struct Services {
        platform::Platform* platform = nullptr;
        // Opens a result: an application brought to the front, anything else with its default application.
        std::function<void(const FileSearchResult&)> open;
        std::function<void()> dismiss;
        QString revealTitle;
        std::function<void(const QUrl&)> reveal;
    };

    explicit FileSearchPanel(Services services, QWidget* parent = nullptr);
    ~FileSearchPanel() override;

    FileSearchModel* model() const { return m_model.get(); }
    WidgetSearchField* searchField() const { return m_field; }
    Content content() const { return m_content; }
    int selection() const { return m_selection; }
    QList<FilesFileRow*> rows() const;
    QScrollArea* scrollArea() const { return m_scroll; }

    void moveSelection(int delta);
    void openSelection();
    void openResult(const FileSearchResult& result);
    // "~/Documents" for a result in the home folder's Documents.
    static QString detailOf(const QUrl& url, const QString& home);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    FileSearchModel& ensureModel();
    void textChanged(const QString& text);
    void refresh();
    void setSelection(int selection);

    Services m_services;
    std::unique_ptr<FileSearchModel> m_model;
    WidgetSearchField* m_field = nullptr;
    QWidget* m_body = nullptr;
    QScrollArea* m_scroll = nullptr;
    Content m_content = Content::nothing;
    std::vector<FileSearchResult> m_shown;
    bool m_hasShown = false;
    int m_selection = 0;
};

} // namespace quayline
