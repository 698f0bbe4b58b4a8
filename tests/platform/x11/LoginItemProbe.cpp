// Stands in for the application that a login item starts: writes the path of its own executable and its number of
// arguments to "launched" beside it, complete or not at all.
#include <climits>
#include <cstdio>
#include <string>

#include <unistd.h>

int main(int argc, char**) {
    char executable[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", executable, sizeof executable - 1);
    if (length < 0) return 1;
    executable[length] = '\0';
    std::string folder(executable);
    folder.resize(folder.rfind('/'));
    const std::string partial = folder + "/launched.partial";
    std::FILE* report = std::fopen(partial.c_str(), "w");
    if (!report) return 1;
    std::fprintf(report, "%s\n%d\n", executable, argc);
    if (std::fclose(report) != 0) return 1;
    return std::rename(partial.c_str(), (folder + "/launched").c_str()) == 0 ? 0 : 1;
}
