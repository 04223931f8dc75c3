/*
 * Builds the server URL from the launch values, masks its passwords for display and makes random
 * administrator passwords. It also starts or shows ucc with server and the URL.
 */
#include "launcher/core/server_command_line.h"

#include <array>

#include "launcher/core/game_folder.h"
#include "platform/command_line.h"
#include "platform/process.h"
#include "platform/random.h"

namespace hostdeck {

std::string ServerArguments(std::string_view url) { return "server " + std::string(url); }

std::string ServerUrl(const LaunchValues& v) {
  std::string password_piece;
  // With no server password the URL carries only IsPrivate=N. A password adds it twice, as
  // Password and as GamePassword with IsPrivate=Y.
  std::string private_piece = "IsPrivate=N";
  if (!v.server_password.empty()) {
    password_piece = "?Password=" + v.server_password;
    private_piece = "IsPrivate=Y?GamePassword=" + v.server_password;
  }
  return v.map_file + "?GameIdx=" + v.game_index + "?MapName=" + v.listing_name +
         "?NP=" + v.players + "?FF=" + v.friendly_fire + "?FR=" + v.points + "?TI=" + v.time +
         "?Game=" + v.game_class + "?AdminPassword=" + v.administrator_password + password_piece +
         "?SN=" + v.title + "?Mutator=" + v.mutator + "?GS=1?ServerName=" + v.title +
         "?GSAlias=" + v.account_name + "?GSPassword=" + v.account_password + "?" + private_piece +
         " -port=" + v.port;
}

LaunchValues WithPasswordsMasked(LaunchValues values) {
  for (std::string* password : {&values.administrator_password, &values.account_password}) {
    *password = kPasswordMask;
  }
  // An empty server password stays empty, so a masked public server still builds IsPrivate=N.
  if (!values.server_password.empty()) values.server_password = kPasswordMask;
  return values;
}

platform::Status MakeAdministratorPassword(std::string* password) {
  constexpr std::string_view kSymbols = "abcdefghijklmnopqrstuvwxyz0123456789";
  constexpr size_t kLength = 11;
  // Bytes from 252 up are dropped: 252 is 7 times the 36 symbols.
  constexpr size_t kTaken = 256 - 256 % kSymbols.size();
  password->clear();
  // A 16-byte batch can fall short when bytes are dropped, so more are drawn until 11 symbols are
  // taken. A failure of the random source returns at once with the password partly filled.
  while (password->size() < kLength) {
    std::array<unsigned char, 16> bytes;
    platform::Status status = platform::FillRandom(bytes);
    if (!status.ok()) return status;
    for (unsigned char byte : bytes) {
      // Each symbol comes from exactly 7 byte values; byte 40 gives 40 % 36 = 4, the symbol e.
      if (byte < kTaken && password->size() < kLength)
        *password += kSymbols[byte % kSymbols.size()];
    }
  }
  return platform::Status::Ok();
}

std::string ServerCommandLine(std::string_view game_folder, std::string_view url) {
  return platform::CommandLineOf(ServerExecutable(game_folder), ServerArguments(url));
}

platform::Status StartServer(std::string_view game_folder, std::string_view url) {
  return platform::StartProcess(ServerExecutable(game_folder), ServerArguments(url));
}

}  // namespace hostdeck
