/*
 * Encodes an RGBA image to PNG bytes and decodes such bytes back, with zlib doing the deflate work
 * and the checksums. Writing filters each row against its unfiltered neighbours, compresses all
 * rows as one stream, wraps it in chunks and only then opens the output. Reading runs the other
 * way: it walks the chunks, joins the compressed data, inflates it and undoes the filters from the
 * top row down, since each row may need the finished one above. Nothing is shared between calls.
 */
#include "engine/render/PngFile.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"

namespace engine::render {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// PNG integers are big-endian, so bytes are shifted out highest first, whatever the machine's own
// order: 258 becomes 0, 0, 1, 2.
void Put32(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

std::uint32_t Get32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Appends length, type, data and CRC. The length counts the data alone, while the CRC covers type
// and data, hence the start mark taken after the length is written. Empty data is valid and gives
// a 12-byte chunk, as IEND needs.
void Chunk(Bytes& out, const char* type, const Bytes& data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    Put32(out, static_cast<std::uint32_t>(crc));
}

// Picks whichever of a, b and c lies nearest to a + b - c. With a = 10, b = 20, c = 15 the
// estimate is 15, so c wins with distance 0. Ties must go to a, then b, then c, as the format
// fixes; another order would decode other encoders' files wrongly.
int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// The filter predictor for byte i of a row: left a, up b, up-left c.
int Predict(int filter, int a, int b, int c) {
    switch (filter) {
        case 1: return a;
        case 2: return b;
        case 3: return (a + b) / 2;
        case 4: return Paeth(a, b, c);
        default: return 0;
    }
}

// Undoes one row's filter: `row` from the stored bytes `line` and the row above, `previous`. One loop per filter
// type, so that the common ones run without a branch per byte.
void Unfilter(int filter, const std::uint8_t* line, const Bytes& previous, Bytes& row, std::size_t channels) {
    // Rows are decoded left to right because the left neighbour is read from row itself, already
    // restored. It lies one whole pixel back, so the first pixel's bytes use 0 instead. Sums wrap
    // modulo 256 through the cast, mirroring the encoder's subtraction.
    const std::size_t stride = row.size();
    switch (filter) {
        case 0: std::memcpy(row.data(), line, stride); break;
        case 1:
            for (std::size_t i = 0; i < stride; ++i) {
                row[i] = static_cast<std::uint8_t>(line[i] + (i >= channels ? row[i - channels] : 0));
            }
            break;
        case 2:
            for (std::size_t i = 0; i < stride; ++i) row[i] = static_cast<std::uint8_t>(line[i] + previous[i]);
            break;
        case 3:
            for (std::size_t i = 0; i < stride; ++i) {
                const int a = i >= channels ? row[i - channels] : 0;
                // The sum is formed in int, so 200 and 100 average to 150 rather than wrapping
                // first.
                row[i] = static_cast<std::uint8_t>(line[i] + (a + previous[i]) / 2);
            }
            break;
        // Stands for filter 4; Read rejects higher numbers before calling.
        default:
            for (std::size_t i = 0; i < stride; ++i) {
                const int a = i >= channels ? row[i - channels] : 0;
                const int c = i >= channels ? previous[i - channels] : 0;
                row[i] = static_cast<std::uint8_t>(line[i] + Paeth(a, previous[i], c));
            }
            break;
    }
}

}  // namespace

bool PngFile::Write(const std::string& path, const Image& image) {
    if (image.Empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        Log::Error("[Renderer] no image to write to " + path);
        return false;
    }
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    Bytes raw;
    // Each row takes one extra byte for its filter number: 3 pixels give 12 + 1 bytes.
    raw.reserve((stride + 1) * image.height);
    Bytes candidate(stride);
    Bytes best(stride);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = image.rgba.data() + y * stride;
        const std::uint8_t* up = y > 0 ? row - stride : nullptr;
        // The usual heuristic: the filter whose output has the smallest sum of absolute signed bytes.
        long bestScore = -1;
        int bestFilter = 0;
        for (int filter = 0; filter < 5; ++filter) {
            long score = 0;
            for (std::size_t i = 0; i < stride; ++i) {
                const int a = i >= 4 ? row[i - 4] : 0;
                const int b = up ? up[i] : 0;
                const int c = (up && i >= 4) ? up[i - 4] : 0;
                candidate[i] = static_cast<std::uint8_t>(row[i] - Predict(filter, a, b, c));
                // Read as signed, a difference of -1, stored as 255, costs 1 and not 255.
                score += std::abs(static_cast<int>(static_cast<std::int8_t>(candidate[i])));
            }
            // The negative start makes filter 0 always accepted first; on equal scores the lower
            // number stays. Swapping avoids a copy, and the old contents left in candidate are
            // overwritten by the next filter.
            if (bestScore < 0 || score < bestScore) {
                bestScore = score;
                bestFilter = filter;
                best.swap(candidate);
            }
        }
        raw.push_back(static_cast<std::uint8_t>(bestFilter));
        raw.insert(raw.end(), best.begin(), best.end());
    }
    // packedSize goes in as the worst-case capacity and comes back as the bytes really used, so
    // the buffer is cut to it afterwards.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
        Log::Error("[Renderer] PNG compression failed for " + path);
        return false;
    }
    packed.resize(packedSize);

    Bytes file(kSignature.begin(), kSignature.end());
    Bytes header;
    Put32(header, static_cast<std::uint32_t>(image.width));
    Put32(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    Chunk(file, "IHDR", header);
    Chunk(file, "IDAT", packed);
    Chunk(file, "IEND", {});

    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        Log::Error("[Renderer] cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // Closing flushes buffered bytes, so a full disk may show up only here. It runs even after a
    // short write, which releases the handle either way.
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        Log::Error("[Renderer] writing " + path + " failed");
        return false;
    }
    return true;
}

Image PngFile::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("[Renderer] cannot read " + path);
        return {};
    }
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() < kSignature.size() || std::memcmp(file.data(), kSignature.data(), kSignature.size()) != 0) {
        Log::Error("[Renderer] not a PNG file: " + path);
        return {};
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    Bytes packed;
    std::size_t at = kSignature.size();
    // 12 is the smallest chunk: length, type and CRC at 4 bytes each. A chunk running past the end
    // stops the walk, and the size check after inflating decides whether enough data arrived.
    while (at + 12 <= file.size()) {
        const std::uint32_t length = Get32(&file[at]);
        if (at + 12 + length > file.size()) break;
        const char* type = reinterpret_cast<const char*>(&file[at + 4]);
        const std::uint8_t* data = &file[at + 8];
        if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13) {
            width = static_cast<int>(Get32(data));
            height = static_cast<int>(Get32(data + 4));
            const int depth = data[8];
            const int colorType = data[9];
            const int interlace = data[12];
            channels = colorType == 6 ? 4 : (colorType == 2 ? 3 : 0);
            if (depth != 8 || channels == 0 || interlace != 0) {
                Log::Error("[Renderer] " + path + ": only 8-bit RGB or RGBA PNGs without interlacing are read");
                return {};
            }
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // An encoder may split one zlib stream over several IDAT chunks, so they are joined in
            // file order before inflating.
            packed.insert(packed.end(), data, data + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        at += 12 + length;
    }
    // Zero means no header was found; sizes above the int range turn negative in the cast on
    // common platforms. The cap keeps the raw buffer near 1 GiB at most.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        Log::Error("[Renderer] " + path + ": no image header");
        return {};
    }
    const std::size_t stride = static_cast<std::size_t>(width) * channels;
    Bytes raw((stride + 1) * height);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    // A stream that ends early can still return Z_OK, so the inflated size must match exactly too.
    if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        rawSize != raw.size()) {
        Log::Error("[Renderer] " + path + ": damaged image data");
        return {};
    }
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    // The row above the first counts as all zeros.
    Bytes previous(stride, 0);
    Bytes row(stride);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* line = &raw[y * (stride + 1)];
        const int filter = line[0];
        if (filter > 4) {
            Log::Error("[Renderer] " + path + ": unknown row filter");
            return {};
        }
        Unfilter(filter, line + 1, previous, row, static_cast<std::size_t>(channels));
        std::uint8_t* out = &image.rgba[static_cast<std::size_t>(y) * width * 4];
        if (channels == 4) {
            std::memcpy(out, row.data(), stride);
        } else {
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* src = &row[static_cast<std::size_t>(x) * 3];
                out[x * 4 + 0] = src[0];
                out[x * 4 + 1] = src[1];
                out[x * 4 + 2] = src[2];
                out[x * 4 + 3] = 255;
            }
        }
        // The finished row becomes the one above for the next pass; the other buffer is fully
        // overwritten.
        previous.swap(row);
    }
    return image;
}

}  // namespace engine::render
