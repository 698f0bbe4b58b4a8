#pragma once

#include <QLabel>

namespace quayline {

// A one-line text cut at its tail with an ellipsis to the width it gets. It shows other programs' and
// users' names, so it is plain text.
class TailTruncatedLabel : public QLabel {
public:
    explicit TailTruncatedLabel(QString text, QWidget* parent = nullptr);

    const QString& fullText() const { return m_fullText; }
    void setFullText(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString m_fullText;
};

} // namespace quayline
