#pragma once

#include <QWidget>

#include <optional>

class QLabel;

namespace tunewell {

// What a settings list shows while it has nothing: a large symbol over a title and an optional subtitle,
// centred, in the secondary text colour.
class SettingsEmptyState : public QWidget {
    Q_OBJECT
public:
    SettingsEmptyState(QString systemImage, QString title, std::optional<QString> subtitle, QWidget* parent = nullptr);

    QString systemImage() const { return m_systemImage; }
    QString title() const;
    std::optional<QString> subtitle() const;

private:
    QString m_systemImage;
    QLabel* m_title;
    QLabel* m_subtitle = nullptr;
};

} // namespace tunewell
