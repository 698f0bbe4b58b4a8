#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace quayline {

class WidgetSymbolView;

// A centred block in place of panel content that cannot be shown: a symbol, a title, an optional explanation and
// an optional action button (only with both a caption and an action). The caller's texts are shown as they are.
class WidgetPanelNotice : public QWidget {
    Q_OBJECT
public:
    struct Content {
        QString symbol;
        QString title;
        std::optional<QString> detail;
        std::optional<QString> actionTitle;
        std::function<void()> action;
        double verticalPadding = 0;
        double horizontalPadding = 0;
    };

    static constexpr int spacing = 6;
    static constexpr int spaceAboveButton = 2;

    explicit WidgetPanelNotice(Content content, QWidget* parent = nullptr);

    WidgetSymbolView* symbolView() const { return m_symbol; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* detailLabel() const { return m_detail; }       // null without a detail
    QPushButton* actionButton() const { return m_button; } // null without caption and action

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyDetailColour();

    Content m_content;
    WidgetSymbolView* m_symbol;
    QLabel* m_title;
    QLabel* m_detail = nullptr;
    QPushButton* m_button = nullptr;
};

} // namespace quayline
