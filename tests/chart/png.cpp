/*
 * Turns the bytes of a PNG into rows of RGBA pixels without an outside image or compression
 * library. read_png walks the chunks, joins the compressed pieces, has inflate unpack them and
 * then undoes the row filters, each row needing the finished one above it. Inside inflate one
 * BitReader carries the position through all blocks, and one output vector grows across them,
 * since later blocks may copy bytes from earlier ones. Failures come back as false from the inner
 * functions, and read_png turns them into an empty result with a reason.
 */
#include "png.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace mpeph::chart::testing {
namespace {

// Inflate (RFC 1951) over a byte buffer.
class BitReader {
 public:
  // Keeps a reference, so the buffer must outlive the reader.
  explicit BitReader(const std::vector<std::uint8_t>& data) : data_(data) {}
  // Takes bits from the lowest of each byte upwards, the first one read becoming the lowest of
  // value: the byte 0x05 read with count 3 gives 5. A count of 0 succeeds with value 0 even at the
  // end of the data, which codes without extra bits rely on.
  bool bits(int count, std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < count; ++i) {
      if (byte_ >= data_.size()) return false;
      value |= static_cast<std::uint32_t>((data_[byte_] >> bit_) & 1U) << i;
      if (++bit_ == 8) {
        bit_ = 0;
        ++byte_;
      }
    }
    return true;
  }
  // Drops the rest of a partly read byte; at a byte boundary nothing is lost.
  void align() {
    if (bit_ != 0) {
      bit_ = 0;
      ++byte_;
    }
  }
  // Ignores bit_, so align has to come first.
  bool byte(std::uint8_t& out) {
    if (byte_ >= data_.size()) return false;
    out = data_[byte_++];
    return true;
  }

 private:
  const std::vector<std::uint8_t>& data_;
  std::size_t byte_ = 0;
  int bit_ = 0;
};

// A canonical Huffman code: counts of codes per length and symbols in order.
struct Huffman {
  std::array<int, 16> counts{};
  std::vector<int> symbols;
};

// Sorts the symbols by code length, then by value, which is all a canonical code needs. Lengths
// {2, 1, 0, 2} give one code of length 1 and two of length 2, so symbols starts 1, 0, 3. Each
// length must be from 0 to 15.
Huffman build(const std::vector<int>& lengths) {
  Huffman h;
  for (const int l : lengths) ++h.counts[static_cast<std::size_t>(l)];
  // Length 0 means the symbol has no code; counted, it would shift every offset and leave gaps at
  // the front of symbols.
  h.counts[0] = 0;
  std::array<int, 16> offsets{};
  for (int l = 1; l < 16; ++l) offsets[l] = offsets[l - 1] + h.counts[l - 1];
  h.symbols.assign(lengths.size(), 0);
  for (std::size_t s = 0; s < lengths.size(); ++s) {
    if (lengths[s] != 0)
      h.symbols[static_cast<std::size_t>(offsets[lengths[s]]++)] = static_cast<int>(s);
  }
  return h;
}

// Reads one bit at a time, the highest bit of the code first. At each length, first is the lowest
// code and index the place of its symbol. With the code built from {2, 1, 0, 2}, the bit 0 gives
// symbol 1 at once; the bits 1, 0 make code 2 with first 2 and index 1, so symbols[1], which is 0.
// Fails when the data end or no code of up to 15 bits matches.
bool decode(BitReader& in, const Huffman& h, int& symbol) {
  int code = 0;
  int first = 0;
  int index = 0;
  for (int l = 1; l < 16; ++l) {
    std::uint32_t bit = 0;
    if (!in.bits(1, bit)) return false;
    code |= static_cast<int>(bit);
    const int count = h.counts[l];
    if (code - count < first) {
      symbol = h.symbols[static_cast<std::size_t>(index + (code - first))];
      return true;
    }
    index += count;
    first += count;
    first <<= 1;
    code <<= 1;
  }
  return false;
}

constexpr std::array<int, 29> kLengthBase{3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                          15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                          67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistanceBase{
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistanceExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

bool inflate_block(BitReader& in, const Huffman& literals, const Huffman& distances,
                   std::vector<std::uint8_t>& out) {
  for (;;) {
    int symbol = 0;
    if (!decode(in, literals, symbol)) return false;
    if (symbol < 256) {
      out.push_back(static_cast<std::uint8_t>(symbol));
      continue;
    }
    if (symbol == 256) return true;
    // Symbols from 257 are copy lengths: 266 becomes entry 9, base 13 with one extra bit, so 13 or
    // 14 bytes.
    symbol -= 257;
    if (symbol >= 29) return false;
    std::uint32_t extra = 0;
    if (!in.bits(kLengthExtra[symbol], extra)) return false;
    const int length = kLengthBase[symbol] + static_cast<int>(extra);
    int d = 0;
    if (!decode(in, distances, d) || d >= 30) return false;
    if (!in.bits(kDistanceExtra[d], extra)) return false;
    const std::size_t distance = static_cast<std::size_t>(kDistanceBase[d]) + extra;
    // The distance counts back from the end of all output so far, earlier blocks included, but not
    // past its start.
    if (distance > out.size()) return false;
    // Must go byte by byte, because the source may overlap what is being written: distance 1 and
    // length 5 repeat the last byte five times.
    for (int i = 0; i < length; ++i) out.push_back(out[out.size() - distance]);
  }
}

bool inflate(const std::vector<std::uint8_t>& data, std::vector<std::uint8_t>& out) {
  BitReader in(data);
  std::uint32_t skip = 0;
  if (!in.bits(16, skip)) return false;  // the zlib header
  for (;;) {
    std::uint32_t last = 0;
    std::uint32_t type = 0;
    if (!in.bits(1, last) || !in.bits(2, type)) return false;
    if (type == 0) {
      in.align();
      std::uint8_t b[4];
      for (auto& x : b) {
        if (!in.byte(x)) return false;
      }
      // Low byte first: 0x34, 0x12 is a length of 0x1234.
      const int length = b[0] | (b[1] << 8);
      for (int i = 0; i < length; ++i) {
        std::uint8_t x = 0;
        if (!in.byte(x)) return false;
        out.push_back(x);
      }
    } else if (type == 1) {
      std::vector<int> lengths(288);
      // Symbols 286 and 287 are refused when decoded but must have lengths here, or the 9-bit
      // codes would be numbered differently.
      for (int i = 0; i < 288; ++i) lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
      if (!inflate_block(in, build(lengths), build(std::vector<int>(30, 5)), out)) return false;
    } else if (type == 2) {
      std::uint32_t hlit = 0, hdist = 0, hclen = 0;
      if (!in.bits(5, hlit) || !in.bits(5, hdist) || !in.bits(4, hclen)) return false;
      static constexpr std::array<int, 19> kOrder{16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                  11, 4,  12, 3, 13, 2, 14, 1, 15};
      // Lengths not sent stay 0, so those symbols get no code.
      std::vector<int> code_lengths(19, 0);
      for (std::uint32_t i = 0; i < hclen + 4; ++i) {
        std::uint32_t l = 0;
        if (!in.bits(3, l)) return false;
        code_lengths[static_cast<std::size_t>(kOrder[i])] = static_cast<int>(l);
      }
      const Huffman code = build(code_lengths);
      std::vector<int> lengths;
      // Literal and distance lengths form one sequence, so a repeat may run from the first into
      // the second; they are split only afterwards.
      while (lengths.size() < hlit + 257 + hdist + 1) {
        int symbol = 0;
        if (!decode(in, code, symbol)) return false;
        std::uint32_t repeat = 0;
        if (symbol < 16) {
          lengths.push_back(symbol);
        } else if (symbol == 16) {
          if (lengths.empty() || !in.bits(2, repeat)) return false;
          // Symbol 16 repeats the previous length 3 to 6 times, so it cannot come first.
          lengths.insert(lengths.end(), repeat + 3, lengths.back());
        } else if (symbol == 17) {
          if (!in.bits(3, repeat)) return false;
          lengths.insert(lengths.end(), repeat + 3, 0);
        } else {
          if (!in.bits(7, repeat)) return false;
          lengths.insert(lengths.end(), repeat + 11, 0);
        }
      }
      const std::vector<int> lit(lengths.begin(), lengths.begin() + hlit + 257);
      const std::vector<int> dist(lengths.begin() + hlit + 257, lengths.end());
      if (!inflate_block(in, build(lit), build(dist), out)) return false;
    } else {
      return false;
    }
    if (last) return true;
  }
}

// Reads four bytes from at, which the caller must know to exist. The casts to unsigned char keep
// bytes from 0x80 up from being sign-extended.
std::uint32_t big_endian(const std::string& s, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

// Picks whichever of left, above and upper left is nearest to a + b - c. For 100, 110, 100 the
// estimate is 110, so b is taken. Ties go to a, then b, an order the format fixes.
int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a);
  const int pb = std::abs(p - b);
  const int pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

}  // namespace

// x and y must lie inside the image. Alpha 255 returns the colour itself and alpha 0 white; black
// at alpha 128 gives 127.
Rgb Image::at(int x, int y) const {
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)) *
                        4;
  const int alpha = rgba[i + 3];
  const auto over_white = [alpha](int c) { return (c * alpha + 255 * (255 - alpha)) / 255; };
  return {over_white(rgba[i]), over_white(rgba[i + 1]), over_white(rgba[i + 2])};
}

std::optional<Image> read_png(const std::string& bytes, std::string& error) {
  static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
    error = "not a PNG file";
    return std::nullopt;
  }
  Image image;
  int colour_type = -1;
  std::vector<std::uint8_t> compressed;
  // Each chunk has 12 bytes besides its data: length and type before, a checksum after.
  for (std::size_t at = 8; at + 12 <= bytes.size();) {
    const std::uint32_t length = big_endian(bytes, at);
    const std::string type = bytes.substr(at + 4, 4);
    if (at + 12 + length > bytes.size()) break;
    const std::size_t data = at + 8;
    if (type == "IHDR") {
      image.width = static_cast<int>(big_endian(bytes, data));
      image.height = static_cast<int>(big_endian(bytes, data + 4));
      const int depth = static_cast<unsigned char>(bytes[data + 8]);
      colour_type = static_cast<unsigned char>(bytes[data + 9]);
      const int interlace = static_cast<unsigned char>(bytes[data + 12]);
      if (depth != 8 || (colour_type != 2 && colour_type != 6) || interlace != 0) {
        error = "only 8-bit RGB or RGBA, not interlaced";
        return std::nullopt;
      }
    } else if (type == "IDAT") {
      // The IDAT chunks are pieces of a single compressed stream and can be cut anywhere, so they
      // are joined before unpacking.
      compressed.insert(compressed.end(), bytes.begin() + static_cast<long>(data),
                        bytes.begin() + static_cast<long>(data + length));
    }
    at += 12 + length;
  }
  std::vector<std::uint8_t> raw;
  if (colour_type < 0 || !inflate(compressed, raw)) {
    error = "the image data cannot be read";
    return std::nullopt;
  }
  const std::size_t channels = colour_type == 6 ? 4 : 3;
  const std::size_t stride = channels * static_cast<std::size_t>(image.width);
  // Each row has one filter byte ahead of its pixels: an RGB row of 2 pixels takes 7 bytes.
  if (raw.size() < (stride + 1) * static_cast<std::size_t>(image.height)) {
    error = "the image data is short";
    return std::nullopt;
  }
  // The row above the first counts as zeros.
  std::vector<std::uint8_t> previous(stride, 0);
  std::vector<std::uint8_t> current(stride, 0);
  image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) *
                    4);
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* line = &raw[static_cast<std::size_t>(y) * (stride + 1)];
    const int filter = line[0];
    for (std::size_t i = 0; i < stride; ++i) {
      // Neighbours are whole pixels apart, so a is the same channel of the pixel to the left,
      // already restored; left of the row counts as 0.
      const int a = i >= channels ? current[i - channels] : 0;
      const int b = previous[i];
      const int c = i >= channels ? previous[i - channels] : 0;
      const int x = line[i + 1];
      int predicted = 0;
      switch (filter) {
        case 0:
          predicted = 0;
          break;
        case 1:
          predicted = a;
          break;
        case 2:
          predicted = b;
          break;
        case 3:
          // The sum is taken in int and does not wrap: 200 and 100 give 150.
          predicted = (a + b) / 2;
          break;
        case 4:
          predicted = paeth(a, b, c);
          break;
        default:
          error = "unknown row filter";
          return std::nullopt;
      }
      // Addition is modulo 256: 250 plus a prediction of 10 is 4.
      current[i] = static_cast<std::uint8_t>((x + predicted) & 0xff);
    }
    for (int px = 0; px < image.width; ++px) {
      std::uint8_t* out =
          &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                       static_cast<std::size_t>(px)) *
                      4];
      const std::uint8_t* in = &current[static_cast<std::size_t>(px) * channels];
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
      out[3] = channels == 4 ? in[3] : 255;
    }
    // The finished row becomes the one above; the old buffer is wholly overwritten by the next
    // row.
    std::swap(previous, current);
  }
  return image;
}

}  // namespace mpeph::chart::testing
