// Writes the seed inputs of the chat protocol's fuzz targets, built with the
// tests' one packet writer (tests/support/chat_wire.h), into
//   DIR/chat_packet_reader_fuzz, DIR/ymsg_pair_fuzz, DIR/ycht_field_walk_fuzz.
// scripts/fuzz runs it before the targets.
//   chat_fuzz_seeds DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/chat_wire.h"

namespace {
namespace fs = std::filesystem;

bool Write(const fs::path& folder, const char* name, const std::string& bytes) {
  fs::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// The reader target's first byte: bit 0 YCHT, bit 1 YMSG 10, bits 2.. debug flags.
std::string Setup(bool ycht, int debugBits = 0) { return std::string(1, static_cast<char>((ycht ? 1 : 0) | debugBits << 2)); }
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: chat_fuzz_seeds DIR\n");
    return 2;
  }
  const fs::path root = argv[1];
  const fs::path reader = root / "chat_packet_reader_fuzz";
  const std::string session = "\x01\x02\x03\x04";
  bool ok = true;
  ok &= Write(reader, "ycht_text",
              Setup(true) + ServerYcht(0x41, 0, YchtFields({"Linux:1", "sunny", "hi"})) +
                  ServerYcht(0x43, 0, YchtFields({"r", "u", "t", "x"})));
  ok &= Write(reader, "ycht_garbage",
              Setup(true, 0x27) + "garbage" + ServerYcht(0x99, 0, "x") + ServerYcht(0x70, 0, std::string(30, 'A')));
  ok &= Write(reader, "ymsg_huge", Setup(false) + ServerYmsg(20, 0, std::string(2030, 'z'), session) +
                                        ServerYmsg(11, 1, YmsgFields({{"9", "2"}}), session));
  ok &= Write(reader, "ymsg_login",
              Setup(false) +
                  ServerYmsg(87, 1, YmsgFields({{"1", "demo"}, {"13", "0"}, {"94", "ibxUdl7dXTPyLsxPFkThf4Vu"}}), session) +
                  ServerYmsg(84, -1, YmsgFields({{"66", "13"}}), session));
  ok &= Write(reader, "ymsg_text",
              Setup(false, 0x25) + ServerYmsg(168, 1, YmsgFields({{"104", "Linux"}, {"109", "sunny"}, {"117", "hi"},
                                                                   {"124", "2"}, {"9", "?"}}),
                                              session));
  const fs::path pairs = root / "ymsg_pair_fuzz";
  ok &= Write(pairs, "pairs", YmsgFields({{"104", "Linux"}, {"109", "sunny"}, {"1", ""}}));
  ok &= Write(pairs, "broken", "104" + std::string(kWireSeparator) + "Linux");
  ok &= Write(root / "ycht_field_walk_fuzz", "fields", YchtFields({"Linux:1", "sunny", "hi", "", ""}));
  if (!ok) std::fprintf(stderr, "chat_fuzz_seeds: could not write the seeds under %s\n", argv[1]);
  return ok ? 0 : 1;
}
