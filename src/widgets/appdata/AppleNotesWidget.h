#pragma once

#include "widgets/appdata/AppleNotesReader.h"
#include "widgets/framework/BuiltInWidgetFace.h"
#include "widgets/framework/BuiltInWidgetModule.h"

#include <QPalette>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QVBoxLayout;

namespace quayline {

// The "appleNotes" widget: the note changed last in the Notes application on its tile, read every 300 seconds while
// the tile shows, and the five changed last in its panel. A click opens Notes. It stores nothing.
class AppleNotesWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("appleNotes"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("note.text"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::productivity; }
    QStringList keywords() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    BuiltInWidgetTap tap(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
};

// The tile drawn from a snapshot (none: Notes not read yet).
struct AppleNotesDockView {
    std::optional<AppleNotesSnapshot> snapshot;
    WidgetLayout layout;

    enum class Face { compactIcon, waitingIcon, noteColumn, noteRow, statusColumn, statusRow };
    Face face() const;
    // The compact icon's opacity: half when a reading left nothing to show.
    double iconOpacity() const;
    // The status face's text, short in a column or a slot under 60 points.
    QString statusText() const;
    void paint(QPainter& painter, const QPalette& palette) const;
};

class AppleNotesLiveView : public BuiltInWidgetFace {
    Q_OBJECT
public:
    explicit AppleNotesLiveView(const BuiltInWidgetContext& context, QObject* parent = nullptr);
    const std::optional<AppleNotesSnapshot>& snapshot() const { return m_snapshot; }
    void paint(QPainter& painter, const QSizeF& size) override;
    // Reads Notes and keeps a snapshot that differs; `done` after.
    void refresh(std::function<void()> done);

    static constexpr double refreshInterval = 300;

private:
    BuiltInWidgetContext m_context;
    std::optional<AppleNotesSnapshot> m_snapshot;
};

// The panel: a progress indicator, then the notes or a notice, and the Open Notes button.
class AppleNotesPanel : public QWidget {
    Q_OBJECT
public:
    explicit AppleNotesPanel(std::function<void()> dismiss, QWidget* parent = nullptr);

    const std::optional<AppleNotesSnapshot>& snapshot() const { return m_snapshot; }
    void setSnapshot(const AppleNotesSnapshot& snapshot);
    QWidget* content() const { return m_content; }
    QList<QAbstractButton*> noteRows() const { return m_rows; }
    QAbstractButton* openNotesButton() const { return m_openNotes; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();

    bool m_readStarted = false;
    std::function<void()> m_dismiss;
    std::optional<AppleNotesSnapshot> m_snapshot;
    QVBoxLayout* m_contentLayout = nullptr;
    QWidget* m_content = nullptr;
    QList<QAbstractButton*> m_rows;
    QAbstractButton* m_openNotes = nullptr;
};

} // namespace quayline
