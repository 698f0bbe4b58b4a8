// Writes a consistent set of preferences in a loop, flushing each time, until it is killed:
//     preferences_writer_child <file>
// After each flush it prints the counter it saved; it stops when a flush fails. Every saved file
// holds "counter" = n, "pair" = [n, n] and "payload" = 64 KiB of one letter chosen by n.
#include "platform/PropertyListPreferencesDomain.h"
#include "platform/Scheduler.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// Every save here is a flush; delayed saves never run.
class NoDelayedWork : public platform::Scheduler {
public:
    Token scheduleAfter(std::chrono::nanoseconds, std::function<void()>) override { return ++m_next; }
    Token scheduleRepeating(std::chrono::nanoseconds, std::function<void()>) override { return ++m_next; }
    void cancel(Token) override {}

private:
    Token m_next = 0;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: preferences_writer_child <file>\n");
        return 2;
    }
    using platform::PlistValue;
    NoDelayedWork scheduler;
    platform::PropertyListPreferencesDomain domain(QStringLiteral("com.vovudidazov.quayline"),
                                                   QString::fromLocal8Bit(argv[1]), scheduler);
    std::int64_t counter =
        domain.persistentValue(QStringLiteral("counter")).value_or(PlistValue(0)).toInt().value_or(0);
    for (;;) {
        ++counter;
        domain.setValue(QStringLiteral("counter"), counter);
        domain.setValue(QStringLiteral("payload"), QString(65536, QChar(char16_t(u'a' + counter % 26))));
        domain.setValue(QStringLiteral("pair"), PlistValue::Array{counter, counter});
        if (!domain.flush()) return 1; // it said why; a counter not saved is never reported
        std::printf("%lld\n", static_cast<long long>(counter));
        std::fflush(stdout);
    }
}
