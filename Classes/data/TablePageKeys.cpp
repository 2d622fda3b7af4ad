#include "data/TablePageKeys.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The parts of SQLite's file format read here (its documented layout): the header of
// the first page, and the header, cell pointers and leading varints of a b-tree page.
const size_t kFileHeaderSize = 100;
const char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
const unsigned char kTableLeafPage = 13;
const size_t kLeafHeaderSize = 8;

unsigned readBigEndian16(const unsigned char* p)
{
    return (unsigned(p[0]) << 8) | p[1];
}

// A varint of the format (one to nine bytes, seven bits each but the ninth's eight) at
// page[at], read no further than page[end - 1]; 0 bytes when it runs past.
size_t readVarint(const unsigned char* page, size_t at, size_t end, uint64_t& value)
{
    value = 0;
    for (size_t i = 0; i < 8; ++i) {
        if (at + i >= end)
            return 0;
        value = (value << 7) | (page[at + i] & 0x7f);
        if (!(page[at + i] & 0x80))
            return i + 1;
    }
    if (at + 8 >= end)
        return 0;
    value = (value << 8) | page[at + 8];
    return 9;
}

}  // namespace

void TablePageKeys::readPage(const unsigned char* page, size_t pageSize, size_t usableSize, bool first,
                             std::vector<long long>& keys)
{
    const size_t start = first ? kFileHeaderSize : 0;
    if (usableSize > pageSize || start + kLeafHeaderSize > usableSize || page[start] != kTableLeafPage)
        return;
    const size_t cells = readBigEndian16(page + start + 3);
    const size_t pointers = start + kLeafHeaderSize;
    for (size_t i = 0; i < cells && pointers + 2 * i + 2 <= usableSize; ++i) {
        const size_t cell = readBigEndian16(page + pointers + 2 * i);
        if (cell < pointers + 2 * cells || cell >= usableSize)
            continue;  // a pointer out of the page: damage, not a row
        uint64_t payload = 0;
        uint64_t key = 0;
        const size_t payloadBytes = readVarint(page, cell, usableSize, payload);
        if (payloadBytes == 0 || readVarint(page, cell + payloadBytes, usableSize, key) == 0)
            continue;
        keys.push_back(static_cast<long long>(key));  // the format's two's complement
    }
}

std::vector<long long> TablePageKeys::read(const std::string& path)
{
    std::vector<long long> keys;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return keys;
    unsigned char header[kFileHeaderSize];
    size_t pageSize = 0;
    size_t usableSize = 0;
    if (std::fread(header, 1, sizeof header, file) == sizeof header &&
        std::memcmp(header, kMagic, sizeof kMagic) == 0) {
        const unsigned size = readBigEndian16(header + 16);
        pageSize = size == 1 ? 65536 : size;
        // A power of two from 512 to 65536, or the header itself is damaged.
        if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
            pageSize = 0;
        else
            usableSize = pageSize - header[20];
    }
    if (pageSize > 0 && std::fseek(file, 0, SEEK_SET) == 0) {
        std::unique_ptr<unsigned char[]> page(new unsigned char[pageSize]);
        for (bool first = true; std::fread(page.get(), 1, pageSize, file) == pageSize; first = false)
            readPage(page.get(), pageSize, usableSize, first, keys);
    }
    std::fclose(file);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}
