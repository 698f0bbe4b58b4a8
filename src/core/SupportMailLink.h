#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace quayline {

// The mailto link of a new message to product support, with the subject and a prompt for the body in
// the user's language. No value when the parts do not form a valid URL.
std::optional<QUrl> supportMailURL();
// The same link to another address; no value for an empty address.
std::optional<QUrl> supportMailURL(const QString& address);

} // namespace quayline
