#pragma once

#include <QWidget>

namespace quayline {

// One numbered step of the build guide: the number in an accent circle, a symbol and a one-line title; the
// detail is its help text.
class BuildStep : public QWidget {
    Q_OBJECT
public:
    BuildStep(int number, QString systemImage, QString title, QString detail, QWidget* parent = nullptr);

    int number() const { return m_number; }
    QString systemImage() const { return m_systemImage; }
    QString title() const { return m_title; }
    QString detail() const { return m_detail; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;
    QFont numberFont() const;

    int m_number;
    QString m_systemImage;
    QString m_title;
    QString m_detail;
};

} // namespace quayline
