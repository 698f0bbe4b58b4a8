#pragma once

#include "widgets/appdata/MailReader.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"
#include "widgets/framework/BuiltInWidgetModule.h"

#include <QPalette>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QVBoxLayout;

namespace quayline {

class WidgetPanelNotice;

// The "mail" widget: Mail's icon with the unread count on its tile, read every 120 seconds while the tile shows,
// and the five newest unread messages in its panel. A click opens Mail. It stores nothing.
class MailWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("mail"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("envelope"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::productivity; }
    QStringList keywords() const override;
    std::vector<WidgetOptionDescriptor> optionDescriptors() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    BuiltInWidgetTap tap(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
};

// The tile drawn from a snapshot (none: Mail not read yet).
struct MailDockView {
    std::optional<MailSnapshot> snapshot;
    bool showsLatest = false;
    WidgetLayout layout;

    enum class Face { icon, wide, tall };
    enum class Column { nothing, status, latest, count };
    Face face() const;
    Column column() const;
    double iconSide() const;
    double iconOpacity() const;
    bool showsBadge() const;
    // The width the text column's fonts follow.
    double textWidth() const;
    bool isNarrow() const;
    std::optional<QString> statusText() const;
    // How many lines the latest message's subject may take (0: left out), and whether its date shows.
    int subjectLines() const;
    bool showsDate() const;
    void paint(QPainter& painter, const QPalette& palette) const;
};

class MailLiveView : public BuiltInWidgetFace {
    Q_OBJECT
public:
    explicit MailLiveView(const BuiltInWidgetContext& context, QObject* parent = nullptr);
    const std::optional<MailSnapshot>& snapshot() const { return m_snapshot; }
    bool showsLatest() const;
    void paint(QPainter& painter, const QSizeF& size) override;
    // Reads Mail and keeps a snapshot that differs; `done` after.
    void refresh(std::function<void()> done);

    static constexpr double refreshInterval = 120;

private:
    BuiltInWidgetContext m_context;
    std::optional<MailSnapshot> m_snapshot;
};

// The panel: the header with Open Mail, then a progress indicator, a notice or the unread messages.
class MailPanel : public QWidget {
    Q_OBJECT
public:
    MailPanel(std::optional<MailSnapshot> sample, std::function<void()> dismiss, QWidget* parent = nullptr);

    const std::optional<MailSnapshot>& snapshot() const { return m_snapshot; }
    void setSnapshot(const MailSnapshot& snapshot);
    QString subtitle() const;
    QList<QAbstractButton*> messageRows() const { return m_rows; }
    QAbstractButton* openMailButton() const { return m_openMail; }
    WidgetPanelNotice* notice() const { return m_notice; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();

    std::optional<MailSnapshot> m_sample;
    bool m_readStarted = false;
    std::function<void()> m_dismiss;
    std::optional<MailSnapshot> m_snapshot;
    QVBoxLayout* m_contentLayout = nullptr;
    QWidget* m_content = nullptr;
    class QLabel* m_subtitle = nullptr;
    QList<QAbstractButton*> m_rows;
    QAbstractButton* m_openMail = nullptr;
    WidgetPanelNotice* m_notice = nullptr;
};

} // namespace quayline
