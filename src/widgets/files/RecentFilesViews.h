#pragma once

#include "kit/WidgetLayout.h"
#include "widgets/files/RecentFilesModel.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QPalette;
class QScrollArea;

namespace quayline {

// The widget's texts, translated in its context.
QString recentText(const char* text);

class FilesFileRow;
class WidgetTimeline;

// The face of the recent files: up to three files with their icons, names and ages, one file, or the latest
// file's icon with a clock badge, as the slot's shape allows.
struct RecentFilesDockView {
    enum class Arrangement { empty, strip, stacked, sideBySide, badged };

    std::vector<RecentFileItem> items;
    WidgetLayout layout;
    QDateTime now;

    Arrangement arrangement() const;
    // The strip runs down a tall slot, else across.
    bool stripIsColumn() const { return layout.size.height() > 1.2 * layout.size.width(); }
    int stripCount() const { return int(std::min<size_t>(items.size(), 3)); }
    // The side of each drawn icon in the arrangement.
    double iconSide() const;
    bool stripShowsNames() const;
    int nameLines() const;
    bool showsAge() const;
    double badgeSide() const { return 0.34 * shorterSide(); }
    double shorterSide() const { return std::min(layout.size.width(), layout.size.height()); }

    void paint(QPainter& painter, const QPalette& palette) const;
};

// The live face: its model runs with a limit of 3 while the face can be seen; the ages move on each minute.
class RecentFilesLiveDockView : public BuiltInWidgetFace {
    Q_OBJECT
public:
    explicit RecentFilesLiveDockView(const BuiltInWidgetContext& context, QObject* parent = nullptr);
    ~RecentFilesLiveDockView() override;

    RecentFilesModel& model() { return *m_model; }
    RecentFilesDockView view() const;
    void paint(QPainter& painter, const QSizeF& size) override;

private:
    BuiltInWidgetContext m_context;
    std::unique_ptr<RecentFilesModel> m_model;
    WidgetTimeline* m_timeline = nullptr;
};

// The panel: up to twenty files, each opening on a click and shown in the file manager by its magnifying glass;
// a progress indicator until the first reading, a notice when there are none.
class RecentFilesPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int listMaxHeight = 342;

    struct Services {
        std::function<void(const RecentFileItem&)> onOpen;
        QString revealTitle;
        std::function<void(const QUrl&)> reveal;
        std::function<QDateTime()> now;
    };

    explicit RecentFilesPanel(Services services, QWidget* parent = nullptr);

    void show(const std::vector<RecentFileItem>& items, RecentFilesModel::Status status);
    // What it shows: rows, the progress indicator or the notice.
    enum class Content { rows, loading, notice };
    Content content() const { return m_content; }
    QList<FilesFileRow*> rows() const;
    QScrollArea* scrollArea() const { return m_scroll; }

private:
    Services m_services;
    QWidget* m_body = nullptr;
    QScrollArea* m_scroll = nullptr;
    Content m_content = Content::loading;
    std::vector<RecentFileItem> m_shown;
    bool m_hasShown = false;
};

// The panel over a model of its own, run with a limit of 20 while the panel is shown. A click on a file opens it
// with its default application and closes the panel.
class RecentFilesLivePanel : public QWidget {
    Q_OBJECT
public:
    RecentFilesLivePanel(const BuiltInWidgetContext& context, std::function<void()> dismiss,
                         QWidget* parent = nullptr);
    ~RecentFilesLivePanel() override;

    RecentFilesModel& model() { return *m_model; }
    RecentFilesPanel* panel() const { return m_panel; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::unique_ptr<RecentFilesModel> m_model;
    RecentFilesPanel* m_panel = nullptr;
};

} // namespace quayline
