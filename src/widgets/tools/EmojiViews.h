#pragma once

#include "kit/WidgetLayout.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"
#include "widgets/tools/EmojiLibrary.h"

#include <QImage>
#include <QPalette>
#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;
class QGridLayout;
class QLabel;

namespace quayline {

// The emoji drawn centred in a 64-point square, in colour, made once per emoji and kept while the cache has room.
QImage emojiGlyphImage(const QString& emoji);

// The tile drawn from the recents to show.
struct EmojiDockView {
    QStringList emoji;
    WidgetLayout layout;

    struct Cell {
        QRectF rect;   // cell × cell
        QString emoji; // empty: a clear cell
    };
    enum class Face { glyphTile, single, cells };
    Face face() const;
    // The cells of a long slot, row by row; the single emoji's square otherwise.
    std::vector<Cell> cells() const;
    void paint(QPainter& painter, const QPalette& palette) const;
};

// The face reads the desktop's recents when it becomes visible and every 300 seconds while it stays so; its own
// picks show at once.
class EmojiLiveView : public BuiltInWidgetFace {
    Q_OBJECT
public:
    static constexpr int systemReadSeconds = 300;

    explicit EmojiLiveView(const BuiltInWidgetContext& context, QObject* parent = nullptr);
    EmojiDockView view() const;
    const QStringList& system() const { return m_system; }
    // Reads the desktop's recents and repaints when they changed.
    void readSystem();
    void paint(QPainter& painter, const QSizeF& size) override;

private:
    BuiltInWidgetContext m_context;
    std::shared_ptr<EmojiRecentsStore> m_store;
    QStringList m_system;
};

// The panel: the recents (16 at most), the section tabs and the chosen section's emoji, and the footer with the
// character viewer's button. A pick copies, is recorded and closes the panel.
class EmojiPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int recentLimit = 16;

    EmojiPanel(QStringList recents, std::function<void()> dismiss, QWidget* parent = nullptr);

    const QString& sectionID() const { return m_sectionID; }
    void setSectionID(const QString& id);
    QString sectionTitle() const;
    QList<QAbstractButton*> recentButtons() const { return m_recentButtons; }
    QList<QAbstractButton*> sectionButtons() const { return m_sectionButtons; }
    QList<QAbstractButton*> tabs() const { return m_tabs; }
    QAbstractButton* characterViewerButton() const { return m_viewer; }
    // The desktop's character viewer, when one is installed; empty otherwise.
    static QString characterViewer();

private:
    QAbstractButton* emojiButton(const QString& emoji);
    void showSection();

    QStringList m_recents;
    std::function<void()> m_dismiss;
    QString m_sectionID = QStringLiteral("smileys");
    std::vector<EmojiLibrary::Section> m_sections;
    QList<QAbstractButton*> m_recentButtons;
    QList<QAbstractButton*> m_sectionButtons;
    QList<QAbstractButton*> m_tabs;
    QAbstractButton* m_viewer = nullptr;
    QWidget* m_sectionGrid = nullptr;
    QGridLayout* m_sectionLayout = nullptr;
    class WidgetPanelSection* m_librarySection = nullptr;
};

} // namespace quayline
