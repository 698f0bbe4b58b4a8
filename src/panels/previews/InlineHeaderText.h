#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace quayline {

class EasedValueAnimation;

// A small text beside a header's app name: one line in the caption-2 font and the tertiary style, fading in and
// out. Without a text it takes no room, so the row around it keeps its layout.
class InlineHeaderText : public QWidget {
    Q_OBJECT
public:
    static constexpr double fadeDuration = 0.2;

    explicit InlineHeaderText(QWidget* parent = nullptr);
    ~InlineHeaderText() override;

    // The text drawn now (also while it fades out); none once it has gone.
    const std::optional<QString>& shownText() const { return m_shown; }
    double textOpacity() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void setText(std::optional<QString> text);
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> m_text;
    std::optional<QString> m_shown;
    EasedValueAnimation* m_opacity = nullptr;
};

} // namespace quayline
