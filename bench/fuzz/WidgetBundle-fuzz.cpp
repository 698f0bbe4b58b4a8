// A widget bundle's description: its "Contents/Info.plist", in a widgets folder anyone may have filled, and
// the metadata object its executable carries (the widget's "quayline-widget.json" under the provider's
// interface id), each read from the same bytes. Nothing of a bundle runs before both are checked.
#include "widgets/framework/WidgetMarketplace.h"
#include "widgets/framework/marketplace/PluginBundleCheck.h"
#include "widgets/framework/marketplace/WidgetBundle.h"
#include "widgets/framework/sdk/QuaylineWidgetProvider.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using quayline::PluginBundleCheck;
using quayline::WidgetBundle;
using quayline::WidgetMarketplace;

namespace {

void checkMetadata(const QByteArray& bytes, const QString& identifier) {
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject()) return;
    const int expected = WidgetMarketplace::sdkRequirementCount();
    // As the plug-in loader hands it over, and the widget's own file as it would be wrapped.
    PluginBundleCheck::checkMetadata(document.object(), identifier, expected);
    const QJsonObject wrapped{{QStringLiteral("IID"), QLatin1String(QuaylineWidgetProvider_iid)},
                              {QStringLiteral("MetaData"), document.object()}};
    PluginBundleCheck::checkMetadata(wrapped, identifier, expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir folder;
    static const QString bundlePath = folder.filePath(QStringLiteral("Fuzzed.bundle"));
    static const bool made = QDir().mkpath(bundlePath + QStringLiteral("/Contents/Linux"));
    if (!made) std::abort();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QFile info(bundlePath + QStringLiteral("/Contents/Info.plist"));
    if (!info.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    info.write(bytes);
    info.close();

    const WidgetBundle bundle(bundlePath);
    bundle.displayName();
    bundle.executablePath();
    bundle.maxSlotSpan();
    PluginBundleCheck::checkIdentifier(bundle, std::nullopt);
    PluginBundleCheck::checkIdentifier(bundle, QStringLiteral("com.example.ticker"));
    checkMetadata(bytes, bundle.identifier().value_or(QStringLiteral("com.example.ticker")));
    return 0;
}
