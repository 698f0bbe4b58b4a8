#pragma once

#include <QWidget>

namespace quayline {

// The title of a panel section, in small capitals of the secondary colour; the text is shown as given.
class PanelSectionHeaderText : public QWidget {
    Q_OBJECT
public:
    static constexpr int horizontalPadding = 4;

    explicit PanelSectionHeaderText(QString title, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    void setTitle(QString title);
    // The padding on the trailing side (a disclosure header takes it back).
    void setTrailingPadding(int padding);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    int m_trailingPadding = horizontalPadding;
};

} // namespace quayline
