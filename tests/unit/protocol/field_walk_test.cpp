// Splitting payloads into fields: separators, NULs and the payload's end.
#include <cstring>
#include <string>
#include <vector>

#include "core/app_record.h"
#include "protocol/field_walk.h"
#include "tests/unit/protocol/protocol_fixture.h"

namespace {

// Tests for splitting payloads: NextField on raw bytes, YchtFieldWalk over the fields of a YCHT
// payload, and NextYmsgPair over the key/value pairs of a YMSG payload. Load copies a payload into
// a zeroed ChatPacket of type 168 and sets its length. The helpers call the walker until it
// returns null and collect each field or pair as a string. Fields end at the C0 80 separator, at a
// NUL or at the payload's end, and a lone C0 byte is kept as data.
class FieldWalk : public ProtocolTest {
 protected:
  ChatPacket& Load(std::string_view payload) {
    // Zeroing the whole packet leaves a NUL after the payload and clears any bytes left by an
    // earlier, longer Load.
    std::memset(&packet_, 0, sizeof packet_);
    std::memcpy(packet_.payload, payload.data(), payload.size());
    packet_.length = static_cast<uint32_t>(payload.size());
    // The fixed type 168 is the number shown in the MissingField reports.
    packet_.type = 168;
    return packet_;
  }
  std::vector<std::string> YchtFields(std::string_view payload) {
    YchtFieldWalk walk(Load(payload));
    std::vector<std::string> fields;
    while (const char* f = walk.Next()) fields.push_back(f);
    return fields;
  }
  std::vector<std::string> Pairs(std::string_view payload) {
    Load(payload);
    std::vector<std::string> pairs;
    YmsgPair pair;
    // NextYmsgPair fills pair and returns where the next pair begins, or null once no complete
    // pair remains. The loop starts at the payload's first byte.
    for (char* p = packet_.payload; (p = NextYmsgPair(connection_, packet_, p, pair)) != nullptr;)
      pairs.push_back(std::string(pair.key) + "=" + pair.value);
    return pairs;
  }
  ChatPacket packet_;
};

// NextField returns the start of the field after the next separator. Here text + 4 follows "ab"
// and C0 80. It returns null when a NUL comes first, when a separator is cut by end (C0 at text +
// 11 with end at text + 12), or when it is given a null start.
TEST_F(FieldWalk, NextFieldStopsAtNulAndEnd) {
  char text[] = "ab\xC0\x80" "cd\0\xC0\x80" "ef\xC0";
  char* end = text + sizeof text - 1;
  EXPECT_EQ(NextField(text, end), text + 4);
  EXPECT_EQ(NextField(text + 4, end), nullptr);  // the NUL comes before the separator
  EXPECT_EQ(NextField(text + 7, end), text + 9);
  EXPECT_EQ(NextField(text + 9, end), nullptr);  // a separator cut by the end
  EXPECT_EQ(NextField(nullptr, end), nullptr);
}

// An empty payload still yields one empty field, and a separator at the end yields a trailing
// empty field. A NUL ends the walk, so "b" and "c" are never reached.
TEST_F(FieldWalk, YchtFieldsAreNumberedFromOne) {
  const struct {
    const char* name;
    std::string payload;
    std::vector<std::string> fields;
  } rows[] = {
      {"empty", "", {""}},
      {"one", "Linux:1", {"Linux:1"}},
      {"three", "Linux:1\xC0\x80sunny\xC0\x80hi", {"Linux:1", "sunny", "hi"}},
      {"empty fields", "\xC0\x80\xC0\x80", {"", "", ""}},
      {"lone C0 byte", "a\xC0" "b\xC0\x80" "c", {"a\xC0" "b", "c"}},
      {"NUL inside", std::string("a\0b\xC0\x80" "c", 6), {"a"}},
      {"separator at the very end", "a\xC0\x80", {"a", ""}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(YchtFields(row.payload), row.fields);
  }
}

// A pair needs at least six bytes: a one-digit key, a separator, a one-byte value and a separator.
// "1 C0 80 C0 80" is five bytes and is dropped. "117 C0 80 C0 80" is seven bytes and is kept with
// an empty value. A NUL after the first pair ends the walk even though 17 bytes were loaded.
TEST_F(FieldWalk, YmsgPairsNeedSixBytesAndBothSeparators) {
  const struct {
    const char* name;
    std::string payload;
    std::vector<std::string> pairs;
  } rows[] = {
      {"two pairs", "104\xC0\x80Linux\xC0\x80" "109\xC0\x80sunny\xC0\x80", {"104=Linux", "109=sunny"}},
      {"empty value", "117\xC0\x80\xC0\x80", {"117="}},
      {"last pair of 5 bytes", "104\xC0\x80Linux\xC0\x80" "1\xC0\x80\xC0\x80", {"104=Linux"}},
      {"one-digit key, one-byte value", "1\xC0\x80x\xC0\x80", {"1=x"}},
      {"key without separator", "1234567", {}},
      {"value without separator", "104\xC0\x80Linux", {}},
      {"NUL ends the pairs", std::string("104\xC0\x80" "a\xC0\x80\0" "109\xC0\x80" "b\xC0\x80", 17), {"104=a"}},
      {"nothing", "", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Pairs(row.payload), row.pairs);
  }
}

// Without debug flag 0x20 a failed pair is silent. With the flag, a missing key separator reports
// "Item", a missing value separator reports "Data", and each report carries the raw bytes and the
// packet type.
TEST_F(FieldWalk, MissingItemAndDataAreReportedWithTheDebugBit) {
  Pairs("1234567");
  EXPECT_TRUE(notices_.Notices().empty());
  App().debugFlags = 0x20;
  Pairs("1234567");
  Pairs("104\xC0\x80Linux");
  EXPECT_EQ(notices_.Notices(),
            (std::vector<std::string>{"MissingField detail=Item|bytes=1234567|number=168",
                                      "MissingField detail=Data|bytes=104\xC0\x80Linux|number=168"}));
}

}  // namespace
