#pragma once

#include <QWidget>

#include <optional>

class QLabel;

namespace tunewell {

// A labelled settings row: a title, an optional description under it and trailing content.
class SettingsRow : public QWidget {
    Q_OBJECT
public:
    SettingsRow(const QString& title, const std::optional<QString>& description, QWidget* content,
                QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    std::optional<QString> description() const;
    void setDescription(const std::optional<QString>& description);
    QWidget* content() const { return m_content; }

private:
    QLabel* m_title;
    QLabel* m_description;
    QWidget* m_content;
    bool m_hasDescription;
};

} // namespace tunewell
