// Stands in for the hold helper in the client's tests: appends everything its standard input carries to
// the file named by QUAYLINE_TEST_HOLD_RECORD and exits with status 0 at the end of the input.
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

int main() {
    const char* path = std::getenv("QUAYLINE_TEST_HOLD_RECORD");
    if (!path) return 2;
    const int record = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (record < 0) return 2;
    char buffer[256];
    ssize_t length;
    while ((length = read(STDIN_FILENO, buffer, sizeof buffer)) > 0)
        if (write(record, buffer, size_t(length)) != length) return 2;
    return 0;
}
