// Writes Hostdeck's pictures into the folder named by its argument:
// banner.bmp, authorship.bmp and hostdeck.ico.
#include <cstdio>
#include <fstream>
#include <string>

#include "launcher/gui/pictures.h"

namespace {

// Opens in binary mode so the encoded bytes pass unchanged; the result is false when opening or
// writing left the stream failed.
bool Write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_pictures FOLDER\n");
    // Exit code 2 marks wrong usage, apart from 1 for a failed write.
    return 2;
  }
  using namespace hostdeck::gui;
  std::string folder = argv[1];
  // Largest first; EncodeIco writes the entries in this order.
  Image icons[] = {DrawIcon(48), DrawIcon(32), DrawIcon(16)};
  // The && chain stops at the first failed write, so the later files are not attempted.
  bool ok = Write(folder + "/banner.bmp", EncodeBmp(DrawBanner())) &&
            Write(folder + "/authorship.bmp", EncodeBmp(DrawAuthorshipPicture())) &&
            Write(folder + "/hostdeck.ico", EncodeIco(icons));
  if (!ok) std::fprintf(stderr, "make_pictures: cannot write into %s\n", folder.c_str());
  return ok ? 0 : 1;
}
