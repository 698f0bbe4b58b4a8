#pragma once

#include "kit/WidgetLayout.h"
#include "widgets/files/WallpaperModel.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"

#include <QAbstractButton>
#include <QWidget>

#include <map>
#include <memory>

class QPalette;
class QPushButton;
class QScrollArea;

namespace quayline {

class WidgetTimeline;

// The face: the desktop picture edge to edge (with the next glyph in a long slot), else the picture a click applies
// next (with the glyph, or the "Up Next" tag in a long slot), else a gradient in the tint with the frame glyph.
struct WallpaperDockView {
    enum class Content { current, upNext, placeholder };

    QImage currentThumbnail;
    QImage upNextThumbnail;
    WidgetLayout layout;

    double shortSide() const { return std::min(layout.size.width(), layout.size.height()); }
    double longSide() const { return layout.isVertical ? layout.size.height() : layout.size.width(); }
    bool isElongated() const { return longSide() > 1.5 * shortSide(); }
    Content content() const;
    // The next glyph's square, if the face shows it.
    std::optional<QRectF> glyphRect() const;
    bool showsTag() const { return content() == Content::upNext && isElongated(); }

    void paint(QPainter& painter, const QPalette& palette) const;
};

// The widget's options as its views read them.
struct WallpaperOptions {
    QString folder;
    bool shuffle = false;

    static WallpaperOptions of(const BuiltInWidgetContext& context);
};

// The live face: refreshes when it becomes visible, each minute while it is, on every change of the picture and on
// every change of workspace.
class WallpaperLiveDockView : public BuiltInWidgetFace {
    Q_OBJECT
public:
    explicit WallpaperLiveDockView(const BuiltInWidgetContext& context, QObject* parent = nullptr);
    ~WallpaperLiveDockView() override;

    WallpaperModel& model() { return *m_model; }
    WallpaperDockView view() const;
    void paint(QPainter& painter, const QSizeF& size) override;
    void refresh();

private:
    BuiltInWidgetContext m_context;
    std::unique_ptr<WallpaperModel> m_model;
    std::shared_ptr<WallpaperModel::UpNextStore> m_store;
    WidgetTimeline* m_timeline = nullptr;
};

// One picture of the panel's grid: a click sets it; the current picture has a border in the tint.
class WallpaperGridCell : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int cellWidth = 92;
    static constexpr int cellHeight = 58;

    WallpaperGridCell(QString path, QImage image, bool isCurrent, QWidget* parent = nullptr);
    const QString& path() const { return m_path; }
    bool isCurrent() const { return m_isCurrent; }
    bool hasImage() const { return !m_image.isNull(); }
    void setImage(QImage image);
    void setCurrent(bool isCurrent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_path;
    QImage m_image;
    bool m_isCurrent = false;
};

// The panel: the folder's pictures in three columns, the current one marked, and Next and Shuffle. The grid is
// built lazily: only the rows in view (and one on each side) have cells, made as they scroll in and dropped as they
// scroll out, each asking for its thumbnail when it is made.
class WallpaperPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int gridMaxHeight = 250;
    static constexpr int columns = 3;
    static constexpr int spacing = 6;

    struct Services {
        std::function<void(const QString&)> onPick;
        std::function<void()> onNext;
        std::function<void()> onShuffle;
        // Asked for each shown cell's thumbnail.
        std::function<void(const QString&)> wantsThumbnail;
        // The thumbnail held for a picture; a null image when none is.
        std::function<QImage(const QString&)> thumbnailOf;
    };

    WallpaperPanel(const QString& folder, Services services, QWidget* parent = nullptr);

    void show(const WallpaperModel& model);
    // The one cell of the picture, if it is built, takes its thumbnail.
    void showThumbnail(const QString& path, const QImage& image);
    enum class Content { loading, grid, empty };
    Content content() const { return m_content; }
    // The cells built now, in the grid's order.
    QList<WallpaperGridCell*> cells() const;
    QScrollArea* scrollArea() const { return m_scroll; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* shuffleButton() const { return m_shuffle; }

private:
    void buildVisibleCells();
    bool isCurrent(const QString& path) const;

    Services m_services;
    QWidget* m_body = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_grid = nullptr;
    std::map<qsizetype, WallpaperGridCell*> m_builtCells;
    QPushButton* m_next = nullptr;
    QPushButton* m_shuffle = nullptr;
    Content m_content = Content::loading;
    bool m_hasShown = false;
    QStringList m_shownImages;
    std::optional<QString> m_shownCurrent;
};

// The panel over a model of its own: the current picture and the folder read when shown, the mark following every
// change. It never closes itself.
class WallpaperLivePanel : public QWidget {
    Q_OBJECT
public:
    WallpaperLivePanel(const BuiltInWidgetContext& context, QWidget* parent = nullptr);

    WallpaperModel& model() { return *m_model; }
    WallpaperPanel* panel() const { return m_panel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_folder;
    std::unique_ptr<WallpaperModel> m_model;
    WallpaperPanel* m_panel = nullptr;
};

} // namespace quayline
