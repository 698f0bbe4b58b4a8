#pragma once

#include "kit/WidgetGlyphTile.h"
#include "kit/WidgetLayout.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"
#include "widgets/wellness/QuickNoteWidget.h"
#include "widgets/wellness/WellnessFace.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace quayline {

// The accent of a note that is not blank.
QColor noteYellow();

// The note's tile: the glyph tile in a short slot or for a blank note, else the note beside or under its glyph.
struct QuickNoteView {
    enum class Arrangement { tile, tall, wide };

    QString text;
    WidgetLayout layout;

    Arrangement arrangement() const;
    // The lines the long arrangements show at most, and what they show.
    int maxLines() const;
    QString shownText() const;
    WidgetGlyphTile tile() const;
    void paint(QPainter& painter, const QPalette& palette) const;
};

class QuickNoteLiveView : public BuiltInWidgetFace {
    Q_OBJECT
public:
    QuickNoteLiveView(const BuiltInWidgetContext& context, std::shared_ptr<QuickNoteStore> store,
                      QObject* parent = nullptr);
    QuickNoteView view() const { return {m_store->value(), m_context.layout()}; }
    void paint(QPainter& painter, const QSizeF& size) override;

private:
    BuiltInWidgetContext m_context;
    std::shared_ptr<QuickNoteStore> m_store;
};

// The panel: the editor (focused as soon as the panel can take the keyboard), the character count, Copy and
// Delete. Every change of the text is one assignment to the store.
class QuickNotePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int copiedMs = 1500;

    QuickNotePanel(std::shared_ptr<QuickNoteStore> store, const BuiltInWidgetServices& services,
                   QWidget* parent = nullptr);
    ~QuickNotePanel() override;

    QPlainTextEdit* editor() const { return m_editor; }
    QPushButton* copyButton() const { return m_copy; }
    QPushButton* deleteButton() const { return m_delete; }
    QString countText() const;
    bool isCopied() const { return m_copied; }
    void copy();

private:
    void refresh();

    std::shared_ptr<QuickNoteStore> m_store;
    WellnessTimers m_timers;
    QPlainTextEdit* m_editor = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_delete = nullptr;
    bool m_copied = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quayline
