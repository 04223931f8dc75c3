#include "launcher/core/server_record.h"

#include <gtest/gtest.h>

namespace hostdeck {
namespace {

TEST(ServerRecordTest, ARecordReadsBackAsWritten) {
  for (const ServerRecord& record : std::vector<ServerRecord>{
           {{.pid = 4242, .start = "6f1c-77/123456"},
            1714564800,
            "\"/srv/ZARN/system/ucc.exe\" server DM_Amos.unr?AdminPassword=*** -port=7777"},
           {{.pid = 1, .start = "x"}, 0, ""},
           // Whatever a game folder's name holds comes back, "=" and a line end too.
           {{.pid = 2147483647, .start = "133579234567890000"}, -1, "\"C:\\a=b\nc\\ucc.exe\"\n"},
       }) {
    std::string text = FormatServerRecord(record);
    EXPECT_EQ(ParseServerRecord(text), record) << text;
  }
  EXPECT_EQ(FormatServerRecord({{.pid = 7, .start = "b/9"}, 60, "cmd"}),
            "pid=7\nstart=b/9\nstarted=60\ncommand=cmd\n");
}

TEST(ServerRecordTest, AnythingElseIsNoRecord) {
  for (std::string_view text : {
           "",
           "pid=7\nstart=b/9\nstarted=60\ncommand=cmd",  // cut short
           "pid=7\nstart=b/9\nstarted=60\n",
           "pid=x7\nstart=b/9\nstarted=60\ncommand=cmd\n",
           "pid=0\nstart=b/9\nstarted=60\ncommand=cmd\n",
           "pid=-7\nstart=b/9\nstarted=60\ncommand=cmd\n",
           "pid=7\nstarted=60\nstart=b/9\ncommand=cmd\n",
           "pid=7\nstart=b/9\nstarted=\ncommand=cmd\n",
           "pid=99999999999999999999\nstart=b/9\nstarted=60\ncommand=cmd\n",
           "PID=7\nstart=b/9\nstarted=60\ncommand=cmd\n",
       }) {
    EXPECT_EQ(ParseServerRecord(text), std::nullopt) << text;
  }
}

TEST(ServerRecordTest, TimesAreShownInUtc) {
  EXPECT_EQ(UtcTimeText(0), "1970-01-01 00:00:00 UTC");
  EXPECT_EQ(UtcTimeText(1714564800 + 3 * 3600 + 4 * 60 + 5), "2024-05-01 15:04:05 UTC");
  EXPECT_EQ(UtcTimeText(951825600), "2000-02-29 12:00:00 UTC");
}

}  // namespace
}  // namespace hostdeck
