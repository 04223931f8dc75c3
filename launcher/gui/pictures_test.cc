/*
 * Checks the picture code two ways. First, the committed BMP and ICO files must equal what the
 * drawing functions produce now once encoded. Second, the encoded headers must carry the sizes and
 * offsets their formats need, which the tests read back through Uint32At.
 */
#include "launcher/gui/pictures.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace hostdeck::gui {
namespace {

// Reads four bytes starting at offset as a little-endian unsigned value; for example, bytes 1, 2,
// 0, 0 give 0x0201, or 513. The caller must keep offset + 4 within the string.
uint32_t Uint32At(const std::string& bytes, size_t offset) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i)
    value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
  return value;
}

// The resource compiler takes the committed files; they must be what the
// drawing code draws now (run the update_pictures target after changing it).
TEST(PicturesTest, CommittedFilesAreWhatTheCodeDraws) {
  std::string dir = HOSTDECK_PICTURES_DIR;
  Image icons[] = {DrawIcon(48), DrawIcon(32), DrawIcon(16)};
  EXPECT_EQ(testing_support::ReadFile(dir + "/banner.bmp"), EncodeBmp(DrawBanner()));
  EXPECT_EQ(testing_support::ReadFile(dir + "/authorship.bmp"), EncodeBmp(DrawAuthorshipPicture()));
  EXPECT_EQ(testing_support::ReadFile(dir + "/hostdeck.ico"), EncodeIco(icons));
}

TEST(PicturesTest, BmpHeaderDescribesPaddedRows) {
  Image banner = DrawBanner();
  ASSERT_EQ(banner.width, 589);
  ASSERT_EQ(banner.height, 99);
  std::string bmp = EncodeBmp(banner);
  size_t row = (589 * 3 + 3) / 4 * 4;  // 1768: rows are padded to four bytes
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(Uint32At(bmp, 2), bmp.size());
  // The 54 header bytes are followed by 99 padded rows: 54 + 1768 * 99 = 175086 bytes in all.
  EXPECT_EQ(bmp.size(), 54 + row * 99);
  EXPECT_EQ(Uint32At(bmp, 18), 589u);
  EXPECT_EQ(Uint32At(bmp, 22), 99u);
}

TEST(PicturesTest, IconEntriesPointAtTheirImagesAndMaskTheCorners) {
  Image icons[] = {DrawIcon(48), DrawIcon(16)};
  EXPECT_EQ(icons[0].pixels.front() >> 24, 0u) << "corner transparent";
  EXPECT_EQ(icons[0].pixels[24 * 48 + 2] >> 24, 255u) << "edge middle opaque";
  std::string ico = EncodeIco(icons);
  // The ICO header is 6 bytes, and each directory entry is 16 bytes with its image offset at byte
  // 12. The second entry's offset therefore sits at 6 + 16 + 12 = 34.
  uint32_t second_offset = Uint32At(ico, 6 + 16 + 12);
  EXPECT_EQ(second_offset, 6 + 32 + Uint32At(ico, 6 + 8));
  // The bitmap header inside an icon gives width at +4 and height at +8, so a 16-pixel icon
  // reports 32.
  EXPECT_EQ(Uint32At(ico, second_offset + 4), 16u);
  EXPECT_EQ(Uint32At(ico, second_offset + 8), 32u) << "colour and mask together";
  EXPECT_EQ(ico.size(), second_offset + Uint32At(ico, 6 + 16 + 8));
}

}  // namespace
}  // namespace hostdeck::gui
