// The least a crash-safe change in place can do: the changed bytes written once to a new journal,
// which is flushed with its folder, then once to their files, each flushed, and the journal
// removed.
//     bench_minimal_journalled_write JOURNAL FILE POSITION LENGTH [FILE POSITION LENGTH ...]
// The bytes written are those the files already hold there, so the bank stays as it was.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Extent {
    std::string file;
    off_t position;
    std::vector<char> bytes;
};

bool fail(const std::string &what) {
    std::perror(what.c_str());
    return false;
}

bool writeAll(int fd, const std::vector<char> &bytes, off_t position) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t put =
            pwrite(fd, bytes.data() + done, bytes.size() - done, position + off_t(done));
        if (put <= 0)
            return false;
        done += std::size_t(put);
    }
    return true;
}

bool run(const std::string &journal, std::vector<Extent> &extents) {
    for (Extent &e : extents) {
        const int fd = open(e.file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || pread(fd, e.bytes.data(), e.bytes.size(), e.position) < 0)
            return fail(e.file);
        close(fd);
    }
    const int out = open(journal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0)
        return fail(journal);
    off_t at = 0;
    for (const Extent &e : extents) {
        if (!writeAll(out, e.bytes, at))
            return fail(journal);
        at += off_t(e.bytes.size());
    }
    if (fdatasync(out) != 0 || close(out) != 0)
        return fail(journal);
    const std::string folder = journal.substr(0, journal.find_last_of('/') + 1) + ".";
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || fsync(dir) != 0)
        return fail(folder);
    close(dir);
    std::string last;
    int fd = -1;
    for (const Extent &e : extents) {
        if (e.file != last) {
            if (fd >= 0 && (fdatasync(fd) != 0 || close(fd) != 0))
                return fail(last);
            fd = open(e.file.c_str(), O_WRONLY | O_CLOEXEC);
            last = e.file;
        }
        if (fd < 0 || !writeAll(fd, e.bytes, e.position))
            return fail(e.file);
    }
    if (fd >= 0 && (fdatasync(fd) != 0 || close(fd) != 0))
        return fail(last);
    return unlink(journal.c_str()) == 0 || fail(journal);
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 5 || (argc - 2) % 3 != 0) {
        std::fputs("usage: bench_minimal_journalled_write JOURNAL FILE POSITION LENGTH ...\n",
                   stderr);
        return 2;
    }
    std::vector<Extent> extents;
    for (int i = 2; i + 2 < argc; i += 3)
        extents.push_back({argv[i], off_t(std::atoll(argv[i + 1])),
                           std::vector<char>(std::size_t(std::atoll(argv[i + 2])))});
    return run(argv[1], extents) ? 0 : 1;
}
