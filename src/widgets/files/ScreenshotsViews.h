#pragma once

#include "kit/WidgetLayout.h"
#include "widgets/files/ScreenshotCapture.h"
#include "widgets/files/ScreenshotsModel.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPalette;
class QScrollArea;

namespace quayline {

class WidgetTimeline;

// The face of the style "recent": the newest screenshot as a tile, with its age where the slot is long enough, or a
// strip of two or three of them; the camera alone while loading, or a message when there are none.
struct ScreenshotsDockView {
    std::vector<ScreenshotItem> items;
    QHash<QString, QImage> thumbnails;
    ScreenshotsModel::Status status = ScreenshotsModel::Status::loading;
    WidgetLayout layout;
    QDateTime now;

    double shorterSide() const { return std::min(layout.size.width(), layout.size.height()); }
    double lengthAlong() const { return layout.isVertical ? layout.size.height() : layout.size.width(); }
    bool isTall() const { return layout.size.height() > 1.2 * layout.size.width(); }
    // How many tiles the face shows: 0 for the empty face.
    int tileCount() const;
    // One tile alone carries the age.
    bool showsCaption() const;
    std::vector<QRectF> tileRects() const;
    // The empty face's text, if any.
    std::optional<QString> emptyText() const;

    void paint(QPainter& painter, const QPalette& palette) const;
};

// The face of the style "capture": the three capture modes as buttons in a long slot, else the glyph tile whose
// click takes a selection.
struct ScreenshotCaptureDockView {
    WidgetLayout layout;

    double shorterSide() const { return std::min(layout.size.width(), layout.size.height()); }
    bool isTall() const { return layout.size.height() > 1.2 * layout.size.width(); }
    bool showsButtons() const;
    bool showsTitles() const { return !(isTall() && shorterSide() < 70); }
    std::vector<QRectF> buttonRects() const;
    std::optional<ScreenshotCaptureMode> modeAt(QPointF point) const;
    QString glyphTitle() const;

    void paint(QPainter& painter, const QPalette& palette) const;
};

// The live "recent" face: its model runs with a limit of 3 while the face can be seen; ages move on each minute.
class ScreenshotsLiveDockView : public BuiltInWidgetFace {
    Q_OBJECT
public:
    explicit ScreenshotsLiveDockView(const BuiltInWidgetContext& context, QObject* parent = nullptr);
    ~ScreenshotsLiveDockView() override;

    ScreenshotsModel& model() { return *m_model; }
    ScreenshotsDockView view() const;
    void paint(QPainter& painter, const QSizeF& size) override;

private:
    BuiltInWidgetContext m_context;
    std::unique_ptr<ScreenshotsModel> m_model;
    WidgetTimeline* m_timeline = nullptr;
    QSizeF m_size;
};

// The "capture" face: a click on a button starts its capture at once; the glyph tile leaves the click to the tap.
class ScreenshotCaptureFace : public BuiltInWidgetFace {
    Q_OBJECT
public:
    ScreenshotCaptureFace(const BuiltInWidgetContext& context, std::function<void(ScreenshotCaptureMode)> onCapture,
                          QObject* parent = nullptr);

    ScreenshotCaptureDockView view() const { return {m_context.layout()}; }
    void paint(QPainter& painter, const QSizeF& size) override;
    bool handleEvent(const BuiltInWidgetFaceEvent& event) override;

private:
    BuiltInWidgetContext m_context;
    std::function<void(ScreenshotCaptureMode)> m_onCapture;
    std::optional<ScreenshotCaptureMode> m_pressed;
};

// One screenshot of the panel's grid: its thumbnail, which opens it; under the pointer, copy, reveal and Trash.
class ScreenshotGridCell : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int cellWidth = 96;
    static constexpr int cellHeight = 64;

    struct Actions {
        std::function<void(const QUrl&)> copy;
        QString revealTitle;
        std::function<void(const QUrl&)> reveal;
        std::function<void(const QUrl&)> trash;
    };

    ScreenshotGridCell(ScreenshotItem item, QImage image, std::function<void()> onOpen, const Actions& actions,
                       QWidget* parent = nullptr);

    const ScreenshotItem& item() const { return m_item; }
    bool isHovered() const { return m_hovered; }
    bool hasImage() const { return !m_image.isNull(); }
    qint64 imageKey() const { return m_image.cacheKey(); }
    void setImage(QImage image);
    // Copy, reveal and Trash, shown while hovered.
    QList<QAbstractButton*> actionButtons() const { return m_actions; }
    QSize sizeHint() const override { return {cellWidth, cellHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void setHovered(bool hovered);

    ScreenshotItem m_item;
    QImage m_image;
    bool m_hovered = false;
    QPoint m_pressPosition;
    QList<QAbstractButton*> m_actions;
};

// The panel: the three capture buttons and the twelve newest screenshots in a grid of three columns.
class ScreenshotsPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int gridMaxHeight = 274;

    struct Services {
        std::function<void(const ScreenshotItem&)> onOpen;
        std::function<void(ScreenshotCaptureMode)> onCapture;
        ScreenshotGridCell::Actions actions;
    };

    explicit ScreenshotsPanel(Services services, QWidget* parent = nullptr);

    void show(const std::vector<ScreenshotItem>& items, const QHash<QString, QImage>& thumbnails,
              ScreenshotsModel::Status status);
    enum class Content { loading, grid, empty, denied };
    Content content() const { return m_content; }
    QList<QAbstractButton*> captureButtons() const { return m_captureButtons; }
    QList<ScreenshotGridCell*> cells() const;
    QScrollArea* scrollArea() const { return m_scroll; }

private:
    Services m_services;
    QWidget* m_body = nullptr;
    QScrollArea* m_scroll = nullptr;
    QList<QAbstractButton*> m_captureButtons;
    Content m_content = Content::loading;
    bool m_hasShown = false;
    std::vector<ScreenshotItem> m_shownItems;
};

// The panel over a model of its own, run with a limit of 12 while shown. Opening a screenshot opens it with its
// default application and closes the panel; a capture closes the panel first and starts 0.35 s later.
class ScreenshotsLivePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds captureDelay{350};

    ScreenshotsLivePanel(const BuiltInWidgetContext& context, std::function<void()> dismiss,
                         QWidget* parent = nullptr);
    ~ScreenshotsLivePanel() override;

    ScreenshotsModel& model() { return *m_model; }
    ScreenshotsPanel* panel() const { return m_panel; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::unique_ptr<ScreenshotsModel> m_model;
    ScreenshotsPanel* m_panel = nullptr;
};

} // namespace quayline
