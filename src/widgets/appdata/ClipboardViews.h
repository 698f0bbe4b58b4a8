#pragma once

#include "kit/WidgetLayout.h"
#include "widgets/appdata/ClipboardClip.h"
#include "widgets/appdata/ClipboardHistory.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"

#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace quayline {

class ClipboardHistory;
class UtilityIconButton;
class WidgetSearchField;

// "%lld clip" / "%lld clips".
QString clipboardCountText(qint64 count);
// The accent of links and pins: the user's accent colour, else the desktop's.
QColor clipboardAccent(const QPalette& palette);

// The square preview of one clip: its picture when it has one, else the kind's glyph on a faint rounded square.
struct ClipboardClipTile {
    ClipboardClip clip;
    double size = 0;

    enum class Look { picture, fileIcon, glyph };
    Look look() const;
    // Drawn at size × size with its top left corner at `origin`.
    void paint(QPainter& painter, const QPointF& origin, const QPalette& palette) const;
};

// The face of a square slot: the newest clip filling the slot, with the count badge from two clips on.
struct ClipboardCompactClip {
    ClipboardClip clip;
    qint64 count = 0;
    WidgetLayout layout;

    enum class Look { picture, fileIcon, text, glyph };
    Look look() const;
    bool showsBadge() const { return count >= 2; }
    void paint(QPainter& painter, const QPalette& palette) const;
};

// The dock face for every slot shape, from the history's clips (in history order).
struct ClipboardDockView {
    std::vector<ClipboardClip> clips;
    WidgetLayout layout;

    enum class Face { empty, compact, tall, narrowTall, wideMedia, wideText, narrowWide };
    Face face() const;
    std::optional<ClipboardClip> newest() const;
    // The tall face's title lines, and whether it shows the count label.
    int tallTitleLines() const;
    bool tallShowsCount() const;
    // The narrow tall face's number: up to 99, then "99+".
    QString narrowCountText() const;
    void paint(QPainter& painter, const QPalette& palette) const;
};

// The face's root: the shared history, redrawn on every change of it.
class ClipboardLiveView : public BuiltInWidgetFace {
    Q_OBJECT
public:
    ClipboardLiveView(const BuiltInWidgetContext& context, ClipboardHistory* history, QObject* parent = nullptr);
    ClipboardDockView view(const QSizeF& size) const;
    void paint(QPainter& painter, const QSizeF& size) override;

private:
    BuiltInWidgetContext m_context;
    QPointer<ClipboardHistory> m_history; // the container drops it before the docks go
};

// One clip of the panel's list: the copy button over its tile and texts, then pin and delete.
class ClipboardPanelRow : public QWidget {
    Q_OBJECT
public:
    ClipboardPanelRow(const ClipboardClip& clip, const QDateTime& now, std::function<void()> onCopy,
                      std::function<void()> onPin, std::function<void()> onDelete, QWidget* parent = nullptr);

    const ClipboardClip& clip() const { return m_clip; }
    bool isHovered() const { return m_isHovered; }
    void setHovered(bool hovered);
    QAbstractButton* copyButton() const { return m_copy; }
    UtilityIconButton* pinButton() const { return m_pin; }
    UtilityIconButton* deleteButton() const { return m_delete; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }

    // The title as shown in `width`: links cut in the middle, other kinds at the end, text on two lines.
    static QStringList titleLines(const ClipboardClip& clip, const QFont& font, double width);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    ClipboardClip m_clip;
    bool m_isHovered = false;
    QAbstractButton* m_copy = nullptr;
    UtilityIconButton* m_pin = nullptr;
    UtilityIconButton* m_delete = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
};

// The clipboard widget's panel: a search over the history, its clips pinned first, and Clear History.
class ClipboardPanel : public QWidget {
    Q_OBJECT
public:
    ClipboardPanel(ClipboardHistory* history, std::function<void()> dismiss, QWidget* parent = nullptr);

    WidgetSearchField* searchField() const { return m_search; }
    QList<ClipboardPanelRow*> rows() const;
    // The clips the search leaves, in the panel's order.
    std::vector<ClipboardClip> filteredClips() const;
    QWidget* notice() const { return m_notice; } // null while rows are shown
    QLabel* footerCount() const { return m_footerCount; }
    QPushButton* clearButton() const { return m_clear; }
    bool showsFooter() const;

    // Whether the clip remains under the search text.
    static bool matches(const ClipboardClip& clip, const QString& query);

private:
    void rebuild();

    QPointer<ClipboardHistory> m_history;
    std::function<void()> m_dismiss;
    WidgetSearchField* m_search = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QWidget* m_noticeHolder = nullptr;
    QWidget* m_notice = nullptr;
    QWidget* m_footer = nullptr;
    QLabel* m_footerCount = nullptr;
    QPushButton* m_clear = nullptr;
};

} // namespace quayline
