// The owner of a Windows socket, which closesocket closes rather than
// CloseHandle. Close every socket before the WSACleanup that ends its use of
// the network.
#pragma once

#include <winsock2.h>

#include "platform/unique_handle.h"

namespace platform {

struct SocketTraits {
  using Handle = SOCKET;
  static constexpr Handle Invalid() { return INVALID_SOCKET; }
  static bool IsValid(Handle socket) { return socket != INVALID_SOCKET; }
  static void Close(Handle socket) { closesocket(socket); }
};
using Socket = UniqueHandle<SocketTraits>;

}  // namespace platform
