/*
 * Checks the text given to users for socket error codes. NetErrorDescription returns the table
 * text, NetErrorTextFor adds the code in brackets, and NetErrorText does the same for the calling
 * thread's last socket error. Codes outside the table share one generic text.
 */
#include "net/net_errors.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/sockets.h"

TEST(NetErrorText, TextOfTheLastErrorAndItsCode) {
  platform::SetLastSocketError(10061);
  EXPECT_EQ(NetErrorText(), "the connection attempt was refused. [10061]");
  // Code 0 has a text of its own, not the generic one.
  platform::SetLastSocketError(0);
  EXPECT_EQ(NetErrorText(), "**it happens. despite the fact that there was no error. [0]");
}

TEST(NetErrorText, TableRowsAndUnknownCodes) {
  struct Row {
    int code;
    const char* text;
  };
  const Row rows[] = {
      {10004, "the call was cancelled"},
      {10048, "the specified address is already in use.  Try again later"},
      {10054, "the connection was reset by the remote side"},
      {10060, "the connection attempt took too long and timed out"},
      {10068, "the system property table is full"},
      {10093, "the local socket system is not initialized"},
      {11001,
       "the host does not exist, the name server could not be contacted, and/or you are not connected to the "
       "network."},
      {11004, "the host data was not available"},
      {10035, "an unexpected and unknown error occurred"},  // would-block never reaches the user
      {-1, "an unexpected and unknown error occurred"},
      {20071, "an unexpected and unknown error occurred"},
  };
  for (const Row& row : rows) {
    // The description carries no code. The full text is the description, a space and the code in
    // brackets, and unknown codes follow the same form.
    EXPECT_STREQ(NetErrorDescription(row.code), row.text) << row.code;
    EXPECT_EQ(NetErrorTextFor(row.code), std::string(row.text) + " [" + std::to_string(row.code) + "]");
  }
}

TEST(NetErrorText, TheLastErrorBelongsToTheThread) {
  platform::SetLastSocketError(10054);
  std::string other;
  // A new thread sees 0, not the 10054 set here, so the last error is kept per thread.
  std::thread([&] { other = NetErrorText(); }).join();
  EXPECT_EQ(other, "**it happens. despite the fact that there was no error. [0]");
  EXPECT_EQ(NetErrorText(), "the connection was reset by the remote side [10054]");
}
