// The least Export All can do on a GTA3-style bank: each sound read from the data file and
// written as a 16-bit mono WAV under the name given for it, with nothing checked or kept.
//     bench_minimal_wav_writer BANK.sdt BANK.raw FOLDER NAMES (one file name a line, in order)
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

void put(std::string &bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>(value >> (8 * i)));
}

// The 44-byte header of 16-bit mono samples.
std::string wavHeader(uint32_t rate, uint32_t length) {
    std::string header = "RIFF";
    put(header, 36 + length, 4);
    header += "WAVEfmt ";
    put(header, 16, 4);
    put(header, 1, 2);
    put(header, 1, 2);
    put(header, rate, 4);
    put(header, rate * 2, 4);
    put(header, 2, 2);
    put(header, 16, 2);
    header += "data";
    put(header, length, 4);
    return header;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 5) {
        std::fputs("usage: bench_minimal_wav_writer BANK.sdt BANK.raw FOLDER NAMES\n", stderr);
        return 2;
    }
    std::ifstream index(argv[1], std::ios::binary);
    const std::vector<char> records((std::istreambuf_iterator<char>(index)),
                                    std::istreambuf_iterator<char>());
    std::ifstream namesFile(argv[4]);
    std::vector<std::string> names;
    for (std::string line; std::getline(namesFile, line);)
        names.push_back(line);
    const int raw = open(argv[2], O_RDONLY);
    if (raw < 0 || names.size() != records.size() / 20)
        return 1;
    std::vector<char> data;
    for (std::size_t i = 0; i < names.size(); ++i) {
        int32_t field[3];
        std::memcpy(field, records.data() + i * 20, sizeof field);
        const auto length = static_cast<uint32_t>(field[1]);
        data.resize(length);
        if (pread(raw, data.data(), length, field[0]) != static_cast<ssize_t>(length))
            return 1;
        const std::string header = wavHeader(static_cast<uint32_t>(field[2]), length);
        const std::string path = std::string(argv[3]) + "/" + names[i];
        const int out = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 ||
            write(out, header.data(), header.size()) != static_cast<ssize_t>(header.size()) ||
            write(out, data.data(), length) != static_cast<ssize_t>(length) || close(out) != 0)
            return 1;
    }
    return 0;
}
