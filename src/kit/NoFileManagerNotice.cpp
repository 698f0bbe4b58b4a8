#include "kit/NoFileManagerNotice.h"

namespace quayline::NoFileManagerNotice {

namespace {

std::function<void()>& installedNotice() {
    static std::function<void()> tell;
    return tell;
}

} // namespace

void install(std::function<void()> tell) {
    installedNotice() = std::move(tell);
}

void tell() {
    if (const auto& notice = installedNotice()) notice();
}

} // namespace quayline::NoFileManagerNotice
