#pragma once

#include "kit/WidgetLayout.h"
#include "widgets/files/PinnedWindowModel.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"

#include <QWidget>

#include <functional>
#include <memory>

class QPalette;

namespace quayline {

// The widget's texts, translated in its context.
QString pinText(const char* text);

class WidgetHoverButtonBody;
class WidgetTickModifier;

// The face: the pinned window's picture edge to edge with its application's icon (and its name along a long slot),
// a column of picture, icon and name in a tall slot, or the empty face that says why there is none.
struct PinnedWindowDockView {
    enum class Arrangement { tall, thumbnail, loading, missing, unset };

    PinnedWindowModel::Status status = PinnedWindowModel::Status::loading;
    std::optional<QImage> thumbnail;
    std::optional<WidgetWindowInfo> window;
    IconImage icon;
    WidgetLayout layout;

    Arrangement arrangement() const;
    bool showsCaptionBar() const;
    double shorterSide() const { return std::min(layout.size.width(), layout.size.height()); }
    // The picture's size filling w × h with its aspect kept.
    static QSizeF aspectFillSize(const QSizeF& image, const QSizeF& slot);

    void paint(QPainter& painter, const QPalette& palette) const;
};

// The live face: while a window is pinned, refreshed at once and then 5 s after each refresh while it can be seen;
// on every change of the instance's stored window; with nothing pinned, once as it comes into sight.
class PinnedWindowLiveDockView : public BuiltInWidgetFace {
    Q_OBJECT
public:
    static constexpr double tickInterval = 5;

    explicit PinnedWindowLiveDockView(const BuiltInWidgetContext& context, QObject* parent = nullptr);

    PinnedWindowModel& model() { return m_model; }
    PinnedWindowDockView view();
    void paint(QPainter& painter, const QSizeF& size) override;

private:
    void refresh(std::function<void()> done);
    void updateTick();

    BuiltInWidgetContext m_context;
    std::shared_ptr<PinnedWindowStore> m_store;
    PinnedWindowModel m_model;
    WidgetTickModifier* m_tick = nullptr;
};

// A window of a files panel: its application's icon, its name over its application's, its state and a checkmark
// when it is the pinned one.
class FilesWindowRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 38;

    FilesWindowRow(const WidgetWindowInfo& window, IconImage icon, bool isSelected, std::function<void()> action,
                   QWidget* parent = nullptr);

    WidgetHoverButtonBody* button() const { return m_button; }
    const WidgetWindowInfo& window() const { return m_window; }
    bool isSelected() const { return m_isSelected; }
    // "Minimized", "Hidden", else the window's name.
    static QString helpText(const WidgetWindowInfo& window);

private:
    WidgetWindowInfo m_window;
    bool m_isSelected;
    WidgetHoverButtonBody* m_button = nullptr;
};

// The panel: the pinned window with Show and Unpin, then the open windows to pin one of them. Its list is loaded
// when it is shown.
class PinnedWindowPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int listMaxHeight = 266;
    enum class Content { unavailable, loading, empty, rows };

    PinnedWindowPanel(const BuiltInWidgetServices& services, std::shared_ptr<PinnedWindowStore> store,
                      std::function<void()> dismiss, QWidget* parent = nullptr);

    OpenWindowsModel& windows() { return m_windows; }
    Content content() const { return m_content; }
    bool showsPinnedSection() const { return m_pinnedSection != nullptr; }
    QList<FilesWindowRow*> rows() const;
    QWidget* showButton() const { return m_show; }
    QWidget* unpinButton() const { return m_unpin; }

    void choose(const WidgetWindowInfo& window);
    void focus();
    void unpin();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();

    BuiltInWidgetServices m_services;
    std::shared_ptr<PinnedWindowStore> m_store;
    std::function<void()> m_dismiss;
    OpenWindowsModel m_windows;
    QWidget* m_body = nullptr;
    QWidget* m_pinnedSection = nullptr;
    QWidget* m_show = nullptr;
    QWidget* m_unpin = nullptr;
    QWidget* m_list = nullptr;
    Content m_content = Content::loading;
    bool m_requested = false;
};

} // namespace quayline
