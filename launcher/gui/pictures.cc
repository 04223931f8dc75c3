/*
 * Draws Hostdeck's pictures in memory and encodes them as BMP and ICO bytes. An Image is a
 * row-major vector of 0xAARRGGBB words that starts fully transparent from Blank. Each shape goes
 * through Fill, which samples a predicate 16 times per pixel and passes the coverage to Blend for
 * over-compositing. DrawText stamps a fixed bitmap font in scale-by-scale blocks. EncodeBmp drops
 * alpha and writes 24-bit rows bottom-up, while EncodeIco keeps alpha in 32-bit entries and adds a
 * 1-bit mask of the fully transparent pixels.
 */
#include "launcher/gui/pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace hostdeck::gui {
namespace {

// Channels run from 0 to 1 and are not premultiplied by alpha.
struct Colour {
  double r, g, b;
};

constexpr Colour kNight = {0.08, 0.13, 0.17};
constexpr Colour kSlate = {0.14, 0.27, 0.35};
constexpr Colour kAmber = {0.94, 0.63, 0.13};
constexpr Colour kIce = {0.81, 0.89, 0.92};
constexpr Colour kTeal = {0.50, 0.84, 0.78};
constexpr Colour kParchment = {0.96, 0.93, 0.85};
constexpr Colour kSealRed = {0.54, 0.17, 0.17};

// Each channel is clamped to 0..1 and rounded to a byte, so Mix overshoot cannot spill into a
// neighbour byte; kAmber's red 0.94 becomes lround(239.7) = 240.
uint32_t Pack(Colour c, double alpha) {
  auto byte = [](double v) {
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
  };
  return byte(alpha) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// Drops alpha; Blend reads the alpha byte on its own.
Colour Unpack(uint32_t p) {
  return {((p >> 16) & 255) / 255.0, ((p >> 8) & 255) / 255.0, (p & 255) / 255.0};
}

// t = 0 gives a and t = 1 gives b, with no clamping of t.
Colour Mix(Colour a, Colour b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Paints `colour` over the pixel with coverage `amount` (0 to 1).
void Blend(Image& image, int x, int y, Colour colour, double amount) {
  // Off-image pixels and zero coverage are ignored, so shapes may run past the edges and Fill's
  // misses leave pixels untouched.
  if (x < 0 || y < 0 || x >= image.width || y >= image.height || amount <= 0) return;
  uint32_t& p = image.pixels[static_cast<size_t>(y * image.width + x)];
  double alpha = (p >> 24) / 255.0;
  // Source-over: amount 0.5 over a transparent pixel gives out_alpha 0.5 and a mix weight of 0.5 /
  // 0.5 = 1, the new colour at half opacity; over an opaque pixel out_alpha stays 1 and the weight
  // is 0.5.
  double out_alpha = amount + alpha * (1 - amount);
  Colour under = Unpack(p);
  Colour mixed = out_alpha > 0 ? Mix(under, colour, amount / out_alpha) : colour;
  p = Pack(mixed, out_alpha);
}

// Fills the pixels where `inside(x, y)` holds, with 4 x 4 samples per pixel
// for smooth edges.
template <typename Shape>
void Fill(Image& image, Colour colour, Shape inside) {
  // Visits every pixel of the image whatever the shape's size, so each Fill costs the whole image
  // area.
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
      // For example 8 hits of 16 give coverage 0.5; 16 hits paint the pixel fully.
      Blend(image, x, y, colour, hits / 16.0);
    }
  }
}

// A 5 x 7 pixel font with the letters the pictures need.
struct Glyph {
  char character;
  // Rows run top to bottom with '#' lit; each must hold 5 characters, since DrawText reads columns
  // 0 to 4 without a check.
  std::array<std::string_view, 7> rows;
};

// Characters missing from the table draw as blanks, which is how spaces work; only upper-case
// letters and these digits have glyphs.
constexpr Glyph kFont[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
};

// Width in pixels of `text` at `scale`: 6 columns per character less the last gap.
int TextWidth(std::string_view text, int scale) {
  // For example "K" at scale 5 is (6 - 1) * 5 = 25 pixels, and "2006" at scale 2 is (24 - 1) * 2 =
  // 46.
  return text.empty() ? 0 : (static_cast<int>(text.size()) * 6 - 1) * scale;
}

void DrawText(Image& image, std::string_view text, int left, int top, int scale, Colour colour) {
  for (size_t i = 0; i < text.size(); ++i) {
    const Glyph* glyph = nullptr;
    for (const Glyph& g : kFont) {
      if (g.character == text[i]) glyph = &g;
    }
    if (glyph == nullptr) continue;  // a blank
    // Each character advances 6 * scale: five lit columns and one gap column.
    int x0 = left + static_cast<int>(i) * 6 * scale;
    // Every lit cell becomes a scale-by-scale block at full coverage, so the text is opaque and
    // clipped by Blend at the image edges.
    for (int row = 0; row < 7; ++row)
      for (int column = 0; column < 5; ++column)
        if (glyph->rows[static_cast<size_t>(row)][static_cast<size_t>(column)] == '#')
          for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx)
              Blend(image, x0 + column * scale + dx, top + row * scale + dy, colour, 1);
  }
}

// All zeros is transparent black, so whatever no shape covers stays transparent and enters the ICO
// mask.
Image Blank(int width, int height) {
  return {width, height, std::vector<uint32_t>(static_cast<size_t>(width * height), 0)};
}

// The emblem: a crosshair ring around a small server deck, on a rounded square.
void DrawEmblem(Image& image, double left, double top, double size) {
  // The corner radius is 18% of the side.
  double radius = size * 0.18;
  Fill(image, kSlate, [&](double x, double y) {
    // dx and dy measure how far the point lies outside the square inset by radius, and are zero in
    // the middle bands; a point within radius of that inset square gives rounded corners.
    double dx = std::max({left + radius - x, x - (left + size - radius), 0.0});
    double dy = std::max({top + radius - y, y - (top + size - radius), 0.0});
    return x >= left && y >= top && x < left + size && y < top + size &&
           dx * dx + dy * dy <= radius * radius;
  });
  double cx = left + size / 2, cy = top + size / 2;
  // The ring sits at 31% of the side; its thickness is 7.5% of the side but never under 1.2
  // pixels, which is the same value at 16 pixels and 2.4 at 32.
  double ring = size * 0.31, thickness = std::max(size * 0.075, 1.2);
  Fill(image, kAmber, [&](double x, double y) {
    double d = std::hypot(x - cx, y - cy);
    bool on_ring = std::abs(d - ring) <= thickness / 2;
    // The four crosshair arms run along the centre lines from the ring out to 45% of the side.
    bool on_tick = d > ring && d < size * 0.45 &&
                   (std::abs(x - cx) <= thickness / 2 || std::abs(y - cy) <= thickness / 2);
    return on_ring || on_tick;
  });
  // For the banner's 79-pixel emblem the bars are about 23.7 wide and 5.5 high; the height never
  // drops below one pixel.
  double bar_width = size * 0.30, bar_height = std::max(size * 0.07, 1.0);
  for (int i = -1; i <= 1; ++i) {
    // i of -1, 0 and 1 places bars above, on and below the centre, 1.7 bar heights apart.
    double bar_top = cy + i * bar_height * 1.7 - bar_height / 2;
    Fill(image, kTeal, [&](double x, double y) {
      return std::abs(x - cx) <= bar_width / 2 && y >= bar_top && y < bar_top + bar_height;
    });
  }
}

// Writes the low byte first, the little-endian order that BMP and ICO headers use.
void PutUint16(std::string& out, uint32_t value) {
  out.push_back(static_cast<char>(value & 255));
  out.push_back(static_cast<char>((value >> 8) & 255));
}

void PutUint32(std::string& out, uint32_t value) {
  PutUint16(out, value & 0xFFFF);
  PutUint16(out, value >> 16);
}

// Writes the 40-byte info header: size, width, height, one plane, bits per pixel, compression,
// image bytes, two resolutions, then zero for the two colour counts.
void PutInfoHeader(std::string& out, int width, int height, int bits, uint32_t image_bytes) {
  PutUint32(out, 40);
  PutUint32(out, static_cast<uint32_t>(width));
  PutUint32(out, static_cast<uint32_t>(height));
  PutUint16(out, 1);
  PutUint16(out, static_cast<uint32_t>(bits));
  PutUint32(out, 0);  // uncompressed
  PutUint32(out, image_bytes);
  PutUint32(out, 2835);  // 72 dpi
  PutUint32(out, 2835);
  PutUint32(out, 0);
  PutUint32(out, 0);
}

}  // namespace

Image DrawBanner() {
  Image image = Blank(589, 99);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      // The gradient weighs height more than width; a pixel in the middle, about (294, 49), gets
      // 0.35 * 0.499 + 0.65 * 0.495, about 0.50.
      Colour c = Mix(kNight, kSlate, 0.35 * x / image.width + 0.65 * y / image.height);
      // Faint diagonal lines, as on a rack's front panel.
      if ((x + y) % 14 == 0) c = Mix(c, kIce, 0.06);
      // Alpha 1 makes the whole banner opaque before the emblem and text go on.
      image.pixels[static_cast<size_t>(y * image.width + x)] = Pack(c, 1);
    }
  // The 79-pixel emblem spans rows 10 to 89 of the 99-pixel height.
  DrawEmblem(image, 12, 10, 79);
  // At scale 6 the eight letters are (48 - 1) * 6 = 282 wide, from 110 to 392, and 42 high, rows
  // 13 to 55.
  DrawText(image, "HOSTDECK", 110, 13, 6, kAmber);
  // At scale 2 the 30 characters are (180 - 1) * 2 = 358 wide, ending at 470, and span rows 69 to
  // 83.
  DrawText(image, "ZARN DEDICATED SERVER LAUNCHER", 112, 69, 2, kIce);
  // A row of status lights at the right.
  for (int i = 0; i < 5; ++i) {
    // The lights are centred at x = 480 to 560, 20 apart, each of radius 4.5, and clear the
    // subtitle's end at 470.
    double cx = 480 + i * 20, cy = 30;
    Fill(image, i == 4 ? kAmber : kTeal,
         [&](double x, double y) { return std::hypot(x - cx, y - cy) <= 4.5; });
  }
  return image;
}

Image DrawIcon(int size) {
  Image image = Blank(size, size);
  // Drawn at full size, so the rounded square fills the icon and only its corners stay
  // transparent.
  DrawEmblem(image, 0, 0, size);
  return image;
}

Image DrawAuthorshipPicture() {
  Image image = Blank(100, 100);
  // Covering every pixel first leaves the picture fully opaque.
  Fill(image, kParchment, [](double, double) { return true; });
  // Two rings around (50, 50): a wide one from 42 to 46 pixels out and a thin one from 37 to 38.
  Fill(image, kSealRed, [](double x, double y) {
    double d = std::hypot(x - 50, y - 50);
    return (d >= 42 && d <= 46) || (d >= 37 && d <= 38);
  });
  // Integer halving centres the text: 50 - 25 / 2 = 38 for "K", and 50 - 46 / 2 = 27 for "2006".
  DrawText(image, "K", 50 - TextWidth("K", 5) / 2, 24, 5, kSealRed);
  DrawText(image, "2006", 50 - TextWidth("2006", 2) / 2, 64, 2, kSealRed);
  return image;
}

std::string EncodeBmp(const Image& image) {
  // Rows are padded to 4 bytes; the banner's 589 pixels take 1767 bytes, rounded up to 1768.
  uint32_t row_bytes = static_cast<uint32_t>((image.width * 3 + 3) / 4 * 4);
  uint32_t image_bytes = row_bytes * static_cast<uint32_t>(image.height);
  std::string out = "BM";
  // The file size is the 14-byte file header plus the 40-byte info header plus the padded rows.
  PutUint32(out, 14 + 40 + image_bytes);
  PutUint32(out, 0);
  PutUint32(out, 14 + 40);
  PutInfoHeader(out, image.width, image.height, 24, image_bytes);
  // Rows are written bottom-up, as a positive height in the header means.
  for (int y = image.height - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < image.width; ++x) {
      uint32_t p = image.pixels[static_cast<size_t>(y * image.width + x)];
      // Bytes go out as blue, green, red, and alpha is dropped.
      row.push_back(static_cast<char>(p & 255));
      row.push_back(static_cast<char>((p >> 8) & 255));
      row.push_back(static_cast<char>((p >> 16) & 255));
    }
    row.resize(row_bytes, '\0');
    out += row;
  }
  return out;
}

std::string EncodeIco(std::span<const Image> images) {
  std::string header, data;
  PutUint16(header, 0);
  PutUint16(header, 1);  // icon
  PutUint16(header, static_cast<uint32_t>(images.size()));
  // The first image's data follows the 6-byte directory header and one 16-byte entry per image, so
  // 54 for three icons.
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (const Image& image : images) {
    // Mask rows are padded to 32 bits: 48 pixels take 8 bytes per row, and 16 pixels take 4.
    uint32_t mask_row = static_cast<uint32_t>((image.width + 31) / 32 * 4);
    // For example 48 * 48 * 4 = 9216 bytes for the largest icon.
    uint32_t pixels_bytes = static_cast<uint32_t>(image.width * image.height * 4);
    uint32_t mask_bytes = mask_row * static_cast<uint32_t>(image.height);
    std::string entry;
    // Height counts the colour image and the mask together.
    PutInfoHeader(entry, image.width, image.height * 2, 32, pixels_bytes + mask_bytes);
    for (int y = image.height - 1; y >= 0; --y)
      for (int x = 0; x < image.width; ++x)
        PutUint32(entry, image.pixels[static_cast<size_t>(y * image.width + x)]);
    for (int y = image.height - 1; y >= 0; --y) {
      std::string row(mask_row, '\0');
      for (int x = 0; x < image.width; ++x)
        if (image.pixels[static_cast<size_t>(y * image.width + x)] >> 24 == 0)
          row[static_cast<size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
      entry += row;
    }
    header.push_back(static_cast<char>(image.width % 256));  // 0 means 256
    header.push_back(static_cast<char>(image.height % 256));
    header.push_back(0);  // no palette
    header.push_back(0);
    PutUint16(header, 1);   // planes
    PutUint16(header, 32);  // bits per pixel
    // The entry size and its offset let a reader find each image; offset then moves past this
    // entry for the next one.
    PutUint32(header, static_cast<uint32_t>(entry.size()));
    PutUint32(header, offset);
    offset += static_cast<uint32_t>(entry.size());
    data += entry;
  }
  return header + data;
}

}  // namespace hostdeck::gui
