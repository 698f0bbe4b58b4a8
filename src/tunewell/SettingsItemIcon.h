#pragma once

#include <QColor>
#include <QImage>
#include <QLabel>

namespace tunewell {

// The 22-point icon of a settings list row: a symbol in a tint, or an image scaled to fit.
class SettingsItemIcon : public QLabel {
    Q_OBJECT
public:
    static constexpr int side = 22;

    static SettingsItemIcon* symbol(const QString& systemName, const QColor& tint, QWidget* parent = nullptr);
    static SettingsItemIcon* image(const QImage& image, QWidget* parent = nullptr);

    // The symbol's name; empty for an image icon.
    QString symbolName() const { return m_symbolName; }

private:
    explicit SettingsItemIcon(QWidget* parent);

    QString m_symbolName;
};

} // namespace tunewell
