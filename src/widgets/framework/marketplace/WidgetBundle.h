#pragma once

#include "platform/PlistValue.h"

#include <QString>

#include <optional>

namespace quayline {

// An installed widget's folder, "<Name>.bundle/Contents/{Info.plist, Linux/<executable>, Resources/}", as read from
// disk without loading anything. The information list is read once, when the value is made.
class WidgetBundle {
public:
    static constexpr int maximumInfoBytes = 1 << 20;

    explicit WidgetBundle(QString path);

    const QString& path() const { return m_path; }
    // The folder's name, and the same without ".bundle".
    QString folderName() const;
    QString baseName() const;
    bool hasInfo() const { return m_info.has_value(); }

    // "CFBundleIdentifier"; none when the list, the key or a string under it is missing.
    std::optional<QString> identifier() const;
    // "CFBundleName"; none when missing or not a string.
    std::optional<QString> name() const;
    // "CFBundleName", else the folder's name without its extension.
    QString displayName() const;
    // "CFBundleExecutable", else the folder's name without its extension.
    QString executableName() const;
    // Inside the bundle: "Contents/Linux/" and the executable's name.
    QString executablePath() const;
    // "maxSlotSpan" when it is an integer above 0.
    std::optional<int> maxSlotSpan() const;

private:
    std::optional<QString> stringValue(const QString& key) const;

    QString m_path;
    std::optional<platform::PlistValue> m_info;
};

} // namespace quayline
