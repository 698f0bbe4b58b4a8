#pragma once

#include <QWidget>

#include <optional>

class QLabel;

namespace tunewell {

class SettingsElidedLabel;

// The standard row of a settings list: a drag handle, an icon, a one-line title with an optional one-line
// subtitle, an optional trailing accessory and an optional chevron. The row takes the icon and the accessory.
class SettingsItemRow : public QWidget {
    Q_OBJECT
public:
    SettingsItemRow(const QString& title, const std::optional<QString>& subtitle, bool showsChevron, QWidget* icon,
                    QWidget* accessory = nullptr, QWidget* parent = nullptr);

    QString title() const { return m_titleText; }
    std::optional<QString> subtitle() const { return m_subtitleText; }
    bool showsChevron() const { return m_chevron != nullptr; }
    QWidget* icon() const { return m_icon; }
    QWidget* accessory() const { return m_accessory; }

    QLabel* titleLabel() const;
    QLabel* subtitleLabel() const;
    // The pixel size of the subtitle's font under a title in `title`.
    static double subtitlePixels(const QFont& title);

private:
    QString m_titleText;
    std::optional<QString> m_subtitleText;
    SettingsElidedLabel* m_title;
    SettingsElidedLabel* m_subtitle = nullptr;
    QLabel* m_chevron = nullptr;
    QWidget* m_icon;
    QWidget* m_accessory;
};

} // namespace tunewell
