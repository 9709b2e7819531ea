/*
 * Turns Beamor's command line into its session fields, reads the chat window number, and builds
 * the calls Beamor makes into the control.
 */
#include "webcam/uploader/uploader_session.h"

#include "webcam/common/key_values.h"

UploaderSession ParseUploaderCommandLine(std::string_view line) {
  UploaderSession session;
  // Each key letter is tied to its size limit and to the session member it fills.
  const KeyValueField fields[] = {
      {'u', kUploaderValueChars, &session.u},
      {'t', kUploaderValueChars, &session.t},
      {'r', kUploaderValueChars, &session.r},
      {'y', kUploaderWindowChars, &session.y},
  };
  ParseKeyValues(line, fields);
  return session;
}

uint32_t UploaderReportWindow(std::string_view y) {
  uint64_t number = 0;
  for (char c : y) {
    // Reading stops at the first non-digit, so "123abc" gives 123 and "abc" gives 0.
    if (c < '0' || c > '9') break;
    number = number * 10 + static_cast<unsigned>(c - '0');
    // Checked after each digit, so 4294967295 passes and 4294967296 gives 0; the 64-bit sum cannot
    // overflow before this check.
    if (number > UINT32_MAX) return 0;
  }
  return static_cast<uint32_t>(number);
}

std::vector<ControlCall> UploaderStartupCalls(const UploaderSession& session) {
  return {
      ControlCall::Number(8, 1), ControlCall::Text(17, "us"), ControlCall::Text(10, session.u),
      ControlCall::Text(11, session.t), ControlCall::Number(13, 0),
  };
}

ControlCall UploaderOptionsCall() { return ControlCall::Plain(14); }

std::string UploaderPropertyName(std::string_view user) { return "BeamorUn" + std::string(user); }
