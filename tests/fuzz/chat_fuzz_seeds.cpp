// Writes the seed inputs of the chat protocol's fuzz targets, built with the
// tests' one packet writer (tests/support/chat_wire.h), into
//   DIR/chat_packet_reader_fuzz, DIR/ymsg_pair_fuzz, DIR/ycht_field_walk_fuzz,
//   DIR/incoming_handlers_fuzz.
// scripts/fuzz runs it before the targets.
//   chat_fuzz_seeds DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/chat_wire.h"

namespace {
namespace fs = std::filesystem;

// Creates the folder and its parents on every call and truncates any seed of the same name, so
// running again replaces the seeds. Writing in binary keeps the NUL and control bytes of the
// packets as they are. The result is the stream's state after the write, so a failed open or a
// failed write gives false.
bool Write(const fs::path& folder, const char* name, const std::string& bytes) {
  fs::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// The reader target's first byte: bit 0 YCHT, bit 1 YMSG 10, bits 2.. debug flags.
std::string Setup(bool ycht, int debugBits = 0) { return std::string(1, static_cast<char>((ycht ? 1 : 0) | debugBits << 2)); }

// The handlers target's input: the setup byte (bit 0 YCHT, bits 2.. the
// expected room changes), the type and the status (little-endian), the payload.
std::string HandlerInput(bool ycht, uint16_t type, int32_t status, const std::string& payload) {
  // Bit 2 is always set, so each handler seed expects one room change. A YCHT seed starts with
  // 0x05 and a YMSG seed with 0x04. The type follows low byte first: 0x11 becomes 0x11 0x00.
  std::string input(1, static_cast<char>((ycht ? 1 : 0) | 1 << 2));
  input += static_cast<char>(type & 0xFF);
  input += static_cast<char>(type >> 8);
  // The cast to unsigned keeps the two's-complement bytes of a negative status, low byte first. So
  // -1 gives FF FF FF FF, and 16 gives 10 00 00 00.
  for (int shift = 0; shift < 32; shift += 8) input += static_cast<char>((static_cast<uint32_t>(status) >> shift) & 0xFF);
  return input + payload;
}
}  // namespace

// Returns 2 on a wrong argument count, 1 if any seed could not be written, and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: chat_fuzz_seeds DIR\n");
    return 2;
  }
  const fs::path root = argv[1];
  const fs::path reader = root / "chat_packet_reader_fuzz";
  // These same four bytes are the session argument of every server YMSG packet in the reader
  // seeds.
  const std::string session = "\x01\x02\x03\x04";
  // `ok &= Write(...)` still calls Write after a failure, so one bad file does not stop the other
  // seeds from being written.
  bool ok = true;
  ok &= Write(reader, "ycht_text",
              Setup(true) + ServerYcht(0x41, 0, YchtFields({"Linux:1", "sunny", "hi"})) +
                  ServerYcht(0x43, 0, YchtFields({"r", "u", "t", "x"})));
  // The debug bits 0x27 shifted by 2 make the setup byte 0x9D. The reader target takes (0x9D >> 2)
  // & 0x27 = 0x27 back, which switches on every debug flag. Loose text comes before the first
  // header.
  ok &= Write(reader, "ycht_garbage",
              Setup(true, 0x27) + "garbage" + ServerYcht(0x99, 0, "x") + ServerYcht(0x70, 0, std::string(30, 'A')));
  // A 2030-byte payload comes first and a short packet after it, so the stream goes on past the
  // long one.
  ok &= Write(reader, "ymsg_huge", Setup(false) + ServerYmsg(20, 0, std::string(2030, 'z'), session) +
                                        ServerYmsg(11, 1, YmsgFields({{"9", "2"}}), session));
  ok &= Write(reader, "ymsg_login",
              Setup(false) +
                  ServerYmsg(87, 1, YmsgFields({{"1", "demo"}, {"13", "0"}, {"94", "ibxUdl7dXTPyLsxPFkThf4Vu"}}), session) +
                  ServerYmsg(84, -1, YmsgFields({{"66", "13"}}), session));
  // With debug bits 0x25 the setup byte is 0x94: YMSG, not version 10.
  ok &= Write(reader, "ymsg_text",
              Setup(false, 0x25) + ServerYmsg(168, 1, YmsgFields({{"104", "Linux"}, {"109", "sunny"}, {"117", "hi"},
                                                                   {"124", "2"}, {"9", "?"}}),
                                              session));
  const fs::path pairs = root / "ymsg_pair_fuzz";
  ok &= Write(pairs, "pairs", YmsgFields({{"104", "Linux"}, {"109", "sunny"}, {"1", ""}}));
  // A key and a value joined by one separator and nothing after it.
  ok &= Write(pairs, "broken", "104" + std::string(kWireSeparator) + "Linux");
  ok &= Write(root / "ycht_field_walk_fuzz", "fields", YchtFields({"Linux:1", "sunny", "hi", "", ""}));
  const fs::path handlers = root / "incoming_handlers_fuzz";
  // Each row becomes one file named `name` under incoming_handlers_fuzz. Its bytes are
  // HandlerInput of the other four fields.
  const struct {
    const char* name;
    bool ycht;
    uint16_t type;
    int32_t status;
    std::string payload;
  } seeds[] = {
      {"ycht_entry", true, 0x11, 0,
       YchtFields({"Linux:1", "t", ".rmcat=1&.rmspace=2&.vc=1&.vcauth=v", "2", "a\x02" "1\x01" "fuzzer\x02" "0", "0", "c"})},
      {"ycht_arrival", true, 0x11, 0, YchtFields({"Linux:1", "t", "0", "1", "bob\x02" "1"})},
      {"ycht_refresh", true, 0x11, 16, YchtFields({"x", "Linux:1", "t", ".rmcat=1", "1", "a"})},
      {"ycht_buddies", true, 0x68, 0, YchtFields({"1", "sunny", "6", "klaus", "9"})},
      {"ycht_away", true, 0x21, 0, YchtFields({"bob", "Linux:1", "10", "lunch"})},
      {"ycht_pm", true, 0x45, 0, YchtFields({"bob", "fuzzer", "hi", "1"})},
      {"ycht_rumor", true, 0x80, 0, YchtFields({"Linux:1", "bob", "A", "0\x86\x96"})},
      {"ycht_invite", true, 0x17, 0, YchtFields({"fuzzer", "Den", "lizzy"})},
      {"ymsg_entry", false, 152, 1,
       YmsgFields({{"104", "Linux:1"}, {"108", "2"}, {"128", "1"}, {"129", "2"}, {"109", "a"}, {"113", "1104"},
                   {"109", "b"}})},
      {"ymsg_refused", false, 152, -1, YmsgFields({{"114", "-15"}})},
      {"ymsg_leave", false, 155, 1, YmsgFields({{"104", "Linux:1"}, {"109", "a"}, {"109", "b"}})},
      {"ymsg_away", false, 3, 1, YmsgFields({{"7", "bob"}, {"10", "99"}, {"19", "x"}, {"13", "2"}})},
      {"ymsg_login", false, 1, 0, YmsgFields({{"0", "fuzzlogin"}, {"1", "fuzzer"}, {"7", "sunny"}, {"13", "2"}})},
      {"ymsg_invite", false, 157, 1,
       YmsgFields({{"104", "R"}, {"117", "m"}, {"118", "fuzzer"}, {"119", "l"}, {"126", "0"}, {"129", "5"}})},
      {"ymsg_buddylist", false, 15, 3, YmsgFields({{"1", "fuzzer"}, {"3", "bob"}, {"14", "hi"}})},
      {"ymsg_file", false, 70, 1, YmsgFields({{"4", "bob"}, {"5", "fuzzer"}, {"20", "http://x"}, {"38", "1"}})},
  };
  for (const auto& seed : seeds)
    ok &= Write(handlers, seed.name, HandlerInput(seed.ycht, seed.type, seed.status, seed.payload));
  // Only one message is printed, whichever writes failed, and the exit code is 1.
  if (!ok) std::fprintf(stderr, "chat_fuzz_seeds: could not write the seeds under %s\n", argv[1]);
  return ok ? 0 : 1;
}
