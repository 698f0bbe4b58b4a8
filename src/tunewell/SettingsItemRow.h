#pragma once

#include <QWidget>

#include <optional>

class QLabel;

namespace tunewell {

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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString m_titleText;
    std::optional<QString> m_subtitleText;
    QLabel* m_title;
    QLabel* m_subtitle = nullptr;
    QLabel* m_chevron = nullptr;
    QWidget* m_icon;
    QWidget* m_accessory;
};

} // namespace tunewell
