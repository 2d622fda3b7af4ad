#include "PngWriter.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>

namespace engine {

namespace {

// --- checksums ----------------------------------------------------------------------

struct CrcTable {
    // Each entry is the effect of eight single-bit steps on one byte value, which lets crc32 take
    // a whole byte at a time.
    uint32_t entries[256];
    CrcTable()
    {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
    }
};

// The inversion on entry and exit lets calls be chained: the result for one piece can be passed as
// crc for the next. Start with 0.
uint32_t crc32(uint32_t crc, const uint8_t* data, size_t size)
{
    static const CrcTable table;
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = table.entries[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t adler32(const uint8_t* data, size_t size)
{
    // No data gives 1. The bytes 1, 2 take a to 2 and then 4, b to 2 and then 6: the result is
    // 0x00060004.
    uint32_t a = 1, b = 0;
    while (size > 0) {
        // 5552 bytes is the most that cannot overflow 32 bits before the modulo.
        size_t chunk = size < 5552 ? size : 5552;
        size -= chunk;
        for (size_t i = 0; i < chunk; ++i) {
            a += data[i];
            b += a;
        }
        data += chunk;
        a %= 65521;
        b %= 65521;
    }
    return (b << 16) | a;
}

// --- deflate with the fixed codes -----------------------------------------------------

// Bits into a buffer room for `most` bytes, four bytes at a time: a picture of many
// short matches and literals (a game's frame) writes a symbol every byte or two.
class BitWriter {
public:
    explicit BitWriter(size_t most) : m_bytes(new uint8_t[most + 8]), m_at(m_bytes.get()) {}
    // value's low `count` bits (at most 16), least significant first.
    void put(uint32_t value, int count)
    {
        m_bits |= static_cast<uint64_t>(value) << m_count;
        m_count += count;
        if (m_count >= 32) {
            const uint32_t word = static_cast<uint32_t>(m_bits);
            m_at[0] = static_cast<uint8_t>(word);
            m_at[1] = static_cast<uint8_t>(word >> 8);
            m_at[2] = static_cast<uint8_t>(word >> 16);
            m_at[3] = static_cast<uint8_t>(word >> 24);
            m_at += 4;
            m_bits >>= 32;
            m_count -= 32;
        }
    }
    // The last bits, to a whole byte, go after the rest at the end of out.
    void finish(std::vector<uint8_t>& out)
    {
        for (; m_count > 0; m_count -= 8) {
            *m_at++ = static_cast<uint8_t>(m_bits);
            m_bits >>= 8;
        }
        out.insert(out.end(), m_bytes.get(), m_at);
    }

private:
    std::unique_ptr<uint8_t[]> m_bytes;  // not cleared: every byte up to m_at is written
    uint8_t* m_at;
    uint64_t m_bits = 0;
    int m_count = 0;
};

// Entry l belongs to symbol 257 + l and is the shortest length it covers; the extra bits say how
// much to add. The distance tables work alike.
const uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const uint16_t kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// A Huffman code goes most significant bit first; the writer puts the least first.
uint32_t reversed(uint32_t code, int length)
{
    // For example, 0x30 in 8 bits, 00110000, becomes 00001100, or 0x0C.
    uint32_t out = 0;
    for (int i = 0; i < length; ++i)
        out |= ((code >> i) & 1u) << (length - 1 - i);
    return out;
}

// The fixed code of every literal/length symbol and distance, bits already reversed,
// and the length and distance codes of every match, looked up rather than searched.
struct FixedCodes {
    uint16_t symbol[288];
    uint8_t symbolLength[288];
    uint8_t distance[30];
    uint8_t lengthCode[259];    // by match length, 3 to 258
    uint8_t distanceCode[512];  // by distance d: [d - 1] up to 256, then [256 + ((d - 1) >> 7)]
    static int searched(const uint16_t* bases, int last, int value)
    {
        int code = last;
        while (bases[code] > value)
            --code;
        return code;
    }
    FixedCodes()
    {
        for (int length = 3; length <= 258; ++length)
            lengthCode[length] = static_cast<uint8_t>(searched(kLengthBase, 28, length));
        for (int d = 1; d <= 256; ++d)
            distanceCode[d - 1] = static_cast<uint8_t>(searched(kDistanceBase, 29, d));
        // From 257 on each code spans whole multiples of 128 distances.
        for (int i = 2; i < 256; ++i)
            distanceCode[256 + i] = static_cast<uint8_t>(searched(kDistanceBase, 29, (i << 7) + 1));
        for (int s = 0; s < 288; ++s) {
            int code, length;
            if (s < 144) {
                code = 0x30 + s;
                length = 8;
            } else if (s < 256) {
                code = 0x190 + s - 144;
                length = 9;
            } else if (s < 280) {
                code = s - 256;
                length = 7;
            } else {
                code = 0xC0 + s - 280;
                length = 8;
            }
            symbol[s] = static_cast<uint16_t>(reversed(uint32_t(code), length));
            symbolLength[s] = static_cast<uint8_t>(length);
        }
        for (int d = 0; d < 30; ++d)
            distance[d] = static_cast<uint8_t>(reversed(uint32_t(d), 5));
    }
};

const FixedCodes& fixedCodes()
{
    static const FixedCodes codes;
    return codes;
}

void putSymbol(BitWriter& bits, const FixedCodes& codes, int symbol)
{
    bits.put(codes.symbol[symbol], codes.symbolLength[symbol]);
}

void putMatch(BitWriter& bits, const FixedCodes& codes, int length, int distance)
{
    const int l = codes.lengthCode[length];
    putSymbol(bits, codes, 257 + l);
    bits.put(static_cast<uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
    const int d = codes.distanceCode[distance <= 256 ? distance - 1 : 256 + ((distance - 1) >> 7)];
    bits.put(codes.distance[d], 5);
    bits.put(static_cast<uint32_t>(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

// One block, greedy matches found through a hash of the next three bytes (one probe).
void deflateFixed(const uint8_t* data, size_t size, std::vector<uint8_t>& out)
{
    constexpr int kHashBits = 15;
    constexpr size_t kWindow = 32768, kMaxMatch = 258, kMinMatch = 3;
    std::vector<int64_t> head(size_t(1) << kHashBits, -1);
    const FixedCodes& codes = fixedCodes();
    // At most 9 bits a byte (a literal of the longest code), and the block's own bits.
    BitWriter bits(size / 8 * 9 + 16);
    bits.put(1, 1);  // the last block
    bits.put(1, 2);  // fixed codes
    size_t i = 0;
    while (i < size) {
        size_t best = 0, distance = 0;
        if (i + kMinMatch <= size) {
            uint32_t h = (uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2]) * 2654435761u;
            h >>= 32 - kHashBits;
            int64_t candidate = head[h];
            head[h] = static_cast<int64_t>(i);
            if (candidate >= 0 && i - size_t(candidate) <= kWindow) {
                const size_t limit = size - i < kMaxMatch ? size - i : kMaxMatch;
                const uint8_t* a = data + candidate;
                const uint8_t* b = data + i;
                size_t n = 0;
                while (n < limit && a[n] == b[n])
                    ++n;
                if (n >= kMinMatch) {
                    best = n;
                    distance = i - size_t(candidate);
                }
            }
        }
        if (best == 0) {
            putSymbol(bits, codes, data[i]);
            ++i;
            continue;
        }
        putMatch(bits, codes, static_cast<int>(best), static_cast<int>(distance));
        i += best;
    }
    putSymbol(bits, codes, 256);
    bits.finish(out);
}

// --- the file -------------------------------------------------------------------------

void putBig32(std::vector<uint8_t>& out, uint32_t value)
{
    // PNG stores integers with the highest byte first: 720 becomes 00 00 02 D0.
    out.push_back(uint8_t(value >> 24));
    out.push_back(uint8_t(value >> 16));
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body)
{
    putBig32(out, static_cast<uint32_t>(body.size()));
    // Taken after the length field, because the checksum covers the type and body but not the
    // length.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    putBig32(out, crc32(0, out.data() + start, out.size() - start));
}

}  // namespace

// Expects positive sizes and non-null pixels, which writeXrgb checks before calling.
std::vector<uint8_t> PngWriter::encodeXrgb(int width, int height, const void* pixels, int pitch)
{
    // Filtered rows: a filter byte, then R, G, B less the bytes of the row above ("up").
    const size_t stride = size_t(width) * 3 + 1;
    // A 720x1280 frame has rows of 2161 bytes, 2766080 in all.
    const size_t size = stride * size_t(height);
    std::unique_ptr<uint8_t[]> filtered(new uint8_t[size]);  // every byte is written below
    for (int y = 0; y < height; ++y) {
        const uint8_t* bytes = static_cast<const uint8_t*>(pixels);
        const uint32_t* row = reinterpret_cast<const uint32_t*>(bytes + ptrdiff_t(y) * pitch);
        const uint32_t* above = y > 0 ? reinterpret_cast<const uint32_t*>(bytes + ptrdiff_t(y - 1) * pitch) : nullptr;
        uint8_t* out = filtered.get() + size_t(y) * stride;
        *out++ = above ? 2 : 0;  // the first row has nothing above: no filter
        for (int x = 0; x < width; ++x) {
            // The differences wrap modulo 256, and a decoder undoes that by adding: 0x10 less 0x20
            // is stored as 0xF0.
            const uint32_t p = row[x], q = above ? above[x] : 0;
            *out++ = static_cast<uint8_t>((p >> 16) - (q >> 16));
            *out++ = static_cast<uint8_t>((p >> 8) - (q >> 8));
            *out++ = static_cast<uint8_t>(p - q);
        }
    }

    std::vector<uint8_t> zlib = {0x78, 0x01};  // deflate, 32 KiB window, fastest
    // Only a first guess at the compressed size; the vector grows if it is too small.
    zlib.reserve(size / 4);
    deflateFixed(filtered.get(), size, zlib);
    putBig32(zlib, adler32(filtered.get(), size));

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    putBig32(header, static_cast<uint32_t>(width));
    putBig32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", zlib);
    putChunk(png, "IEND", {});
    return png;
}

bool PngWriter::writeXrgb(const std::string& path, int width, int height, const void* pixels, int pitch)
{
    if (width <= 0 || height <= 0 || !pixels)
        return false;
    const std::vector<uint8_t> png = encodeXrgb(width, height, pixels, pitch);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // The file is closed even after a short write, and a failing close counts as failure too,
    // since buffered bytes may reach the disk only then.
    return std::fclose(file) == 0 && written;
}

}  // namespace engine
