/*
 * Checks the numeric host parser against the classic dotted forms: one to four parts, each
 * decimal, octal with a leading 0, or hex with 0x. The last part fills all the bits the earlier
 * parts leave. Anything malformed, padded or out of range gives kNotNumeric, as the all-ones
 * address does, which only ParseDottedAddress returns. Results are in network order, read back
 * octet by octet and printed dotted.
 */
#include "net/addresses.h"

#include <gtest/gtest.h>

TEST(ParseNumericAddress, ClassicDottedForms) {
  struct Row {
    const char* text;
    uint32_t expected;
  };
  const Row rows[] = {
      {"127.0.0.1", MakeAddress(127, 0, 0, 1)},
      {"127.1", MakeAddress(127, 0, 0, 1)},
      {"0x7f.0.0.1", MakeAddress(127, 0, 0, 1)},
      {"0X7F.0.0.1", MakeAddress(127, 0, 0, 1)},
      {"010.0.0.1", MakeAddress(8, 0, 0, 1)},
      {"0", MakeAddress(0, 0, 0, 0)},
      {"3232235777", MakeAddress(192, 168, 1, 1)},   // one part: the whole address
      {"0xC0A80101", MakeAddress(192, 168, 1, 1)},
      {"10.0xFFFFFF", MakeAddress(10, 255, 255, 255)},  // two parts: 24 bits last
      {"10.1.65535", MakeAddress(10, 1, 255, 255)},      // three parts: 16 bits last
      {"1.2.3.0377", MakeAddress(1, 2, 3, 255)},
      {"1.2.3.256", kNotNumeric},
      {"1.2.3.4x", kNotNumeric},
      {"1.2.3.4.5", kNotNumeric},
      {"10.0x1000000", kNotNumeric},
      {"10.1.65536", kNotNumeric},
      {"256.1", kNotNumeric},        // a leading part above 255
      {"4294967296", kNotNumeric},   // beyond 32 bits
      {"08.1.1.1", kNotNumeric},     // 8 is no octal digit
      {"0x", kNotNumeric},
      {"0x.1", kNotNumeric},
      {"", kNotNumeric},
      {".", kNotNumeric},
      {"1..2", kNotNumeric},
      {"1.2.3.", kNotNumeric},
      {" 1.2.3.4", kNotNumeric},
      {"localhost", kNotNumeric},
      {"-1", kNotNumeric},
  };
  // Streaming the text names the failing row.
  for (const Row& row : rows) EXPECT_EQ(ParseNumericAddress(row.text), row.expected) << row.text;
}

// The plain parser gives kNotNumeric for all ones. Only the optional form returns 0xFFFFFFFF for
// that address, and it still rejects trailing junk.
TEST(ParseNumericAddress, AllOnesIsNumericOnlyForTheOptionalForm) {
  EXPECT_EQ(ParseNumericAddress("255.255.255.255"), kNotNumeric);
  ASSERT_TRUE(ParseDottedAddress("255.255.255.255").has_value());
  EXPECT_EQ(*ParseDottedAddress("255.255.255.255"), 0xFFFFFFFFu);
  EXPECT_FALSE(ParseDottedAddress("1.2.3.4x").has_value());
}

TEST(ParseNumericAddress, ResultIsInNetworkOrder) {
  uint32_t address = ParseNumericAddress("1.2.3.4");
  EXPECT_EQ(AddressOctet(address, 0), 1);
  EXPECT_EQ(AddressOctet(address, 1), 2);
  EXPECT_EQ(AddressOctet(address, 2), 3);
  EXPECT_EQ(AddressOctet(address, 3), 4);
  EXPECT_EQ(DottedAddress(address), "1.2.3.4");
  EXPECT_EQ(DottedAddress(MakeAddress(255, 0, 10, 200)), "255.0.10.200");
}

TEST(ByteOrder, PortBytesSwap) {
  // 0x1F90 swaps to 0x901F, and swapping twice restores the port.
  EXPECT_EQ(SwapPortBytes(0x1F90), 0x901F);
  EXPECT_EQ(SwapPortBytes(SwapPortBytes(8001)), 8001);
}
