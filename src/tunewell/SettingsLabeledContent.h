#pragma once

#include "tunewell/SettingsCard.h"

#include <optional>

class QLabel;

namespace tunewell {

// A card with a title, an optional description under it and any content below the texts.
class SettingsLabeledContent : public SettingsCard {
    Q_OBJECT
public:
    SettingsLabeledContent(const QString& title, const std::optional<QString>& description, QWidget* content,
                           QWidget* parent = nullptr);

    QString title() const;
    std::optional<QString> description() const;
    QWidget* content() const { return m_content; }

private:
    QLabel* m_title;
    QLabel* m_description; // tinted
    QWidget* m_content;
    bool m_hasDescription;
};

} // namespace tunewell
