// The measuring side of bench/room-flood, run under Wine beside a Corvelle
// that sits in a room of the local chat service: asks the service (over its
// control channel) to flood the room with COUNT lines, and until the last of
// them is in Corvelle's display it types one key into the input line every
// 50 ms and times how long the control takes to show it. Prints the time to
// absorb the flood, the echo latencies and Corvelle's working set and private
// bytes at the start, once a first flood has filled the display to the size
// its trimming keeps ("before"), and after each measured flood (once the
// display has trimmed).
//   room_flood_probe.exe CONTROL_PORT COUNT USER [ROUNDS]
#include <winsock2.h>
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kDisplayId = 1020, kInputLineId = 1021;
// More lines than the display keeps (the program's default MaxLines is 1000).
constexpr int kFillLines = 2000;
constexpr DWORD kKeyIntervalMs = 50, kMessageTimeoutMs = 5000, kFloodTimeoutMs = 300000, kSettleMs = 3000;

double Now() {
  LARGE_INTEGER f, t;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

// A message to another process's window, never waiting forever; -1 when it
// timed out.
LRESULT Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, kMessageTimeoutMs, &result)) return -1;
  return static_cast<LRESULT>(result);
}

std::string WindowText(HWND window) {
  LRESULT length = Ask(window, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  LRESULT got = Ask(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return text;
}

struct Memory {
  double workingSetMb = 0, privateMb = 0;
};

Memory MemoryOf(HANDLE process) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  Memory memory;
  if (GetProcessMemoryInfo(process, &counters, sizeof counters)) {
    memory.workingSetMb = static_cast<double>(counters.WorkingSetSize) / (1024.0 * 1024.0);
    memory.privateMb = static_cast<double>(counters.PagefileUsage) / (1024.0 * 1024.0);
  }
  return memory;
}

// One command on the service's control channel; its reply line.
std::string Control(int port, const std::string& command) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return "ERR socket";
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string reply;
  if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    std::string line = command + "\n";
    send(s, line.data(), static_cast<int>(line.size()), 0);
    char c;
    while (recv(s, &c, 1, 0) == 1 && c != '\n') reply += c;
  } else {
    reply = "ERR connect";
  }
  closesocket(s);
  return reply;
}

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t index = std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())));
  return values[index];
}

struct Round {
  double absorbSeconds = 0;
  std::vector<double> echoMs;
  int lost = 0;  // keys the input line never showed
  bool complete = false;
};

// One flood; types into the input line until the display shows the last line.
// Each round's lines say "flood N", so that its last line is its own.
Round Flood(HWND display, HWND input, int port, int count, const std::string& user, int number) {
  Round round;
  Ask(input, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
  double start = Now();
  std::string reply = Control(port, "sim flood " + user + " " + std::to_string(count) + " flood%20" + std::to_string(number));
  if (reply.rfind("OK ", 0) != 0) {
    std::printf("the service refused the flood: %s\n", reply.c_str());
    return round;
  }
  const std::string last = reply.substr(3);
  LRESULT typed = 0;
  int key = 0;
  while (Now() - start < kFloodTimeoutMs / 1000.0) {
    // One keystroke, timed until the input line holds it.
    double pressed = Now();
    PostMessageA(input, WM_CHAR, 'a' + key++ % 26, 1);
    ++typed;
    bool shown = false;
    while (Now() - pressed < kMessageTimeoutMs / 1000.0) {
      if (Ask(input, WM_GETTEXTLENGTH, 0, 0) >= typed) {
        shown = true;
        break;
      }
      Sleep(1);
    }
    if (shown) {
      round.echoMs.push_back((Now() - pressed) * 1000);
    } else {
      ++round.lost;
      typed = std::max<LRESULT>(0, Ask(input, WM_GETTEXTLENGTH, 0, 0));
    }
    if (WindowText(display).find(last) != std::string::npos) {
      round.absorbSeconds = Now() - start;
      round.complete = true;
      break;
    }
    double next = pressed + kKeyIntervalMs / 1000.0;
    if (Now() < next) Sleep(static_cast<DWORD>((next - Now()) * 1000));
  }
  Ask(input, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
  return round;
}

}  // namespace

int main(int argc, char** argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc < 4) {
    std::fprintf(stderr, "usage: room_flood_probe CONTROL_PORT COUNT USER [ROUNDS]\n");
    return 2;
  }
  const int port = std::atoi(argv[1]), count = std::atoi(argv[2]);
  const std::string user = argv[3];
  const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 2;
  WSADATA wsa;
  if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return 1;
  HWND main = FindWindowA("Corvelle:class", nullptr);
  HWND display = main ? GetDlgItem(main, kDisplayId) : nullptr;
  HWND input = main ? GetDlgItem(main, kInputLineId) : nullptr;
  if (!display || !input) {
    std::printf("no Corvelle main window with a display and an input line\n");
    return 1;
  }
  DWORD pid = 0;
  GetWindowThreadProcessId(main, &pid);
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
  Memory start = MemoryOf(process);
  std::printf("at the start: working set %.1f MB, private %.1f MB, display %d lines\n", start.workingSetMb,
              start.privateMb, static_cast<int>(Ask(display, EM_GETLINECOUNT, 0, 0)));
  // The display first fills to the size its trimming keeps, so that "before"
  // holds as many lines as "after" and the difference is what a flood leaves.
  if (!Flood(display, input, port, kFillLines, user, 0).complete) {
    std::printf("the filling flood never reached the display\n");
    return 1;
  }
  Sleep(kSettleMs);
  Memory before = MemoryOf(process);
  std::printf("before the flood, display filled: working set %.1f MB, private %.1f MB, display %d lines\n",
              before.workingSetMb, before.privateMb, static_cast<int>(Ask(display, EM_GETLINECOUNT, 0, 0)));
  bool ok = true;
  for (int r = 1; r <= rounds; ++r) {
    Round round = Flood(display, input, port, count, user, r);
    if (!round.complete) {
      std::printf("flood %d: the last line never reached the display\n", r);
      ok = false;
      break;
    }
    Sleep(kSettleMs);
    Memory after = MemoryOf(process);
    std::printf("flood %d: %d lines absorbed in %.2f s = %.0f lines/s\n", r, count, round.absorbSeconds,
                count / round.absorbSeconds);
    std::printf("flood %d: key echo over %zu keys: median %.1f ms, 95th %.1f ms, max %.1f ms, %d never shown\n", r,
                round.echoMs.size(), Percentile(round.echoMs, 0.5), Percentile(round.echoMs, 0.95),
                Percentile(round.echoMs, 1.0), round.lost);
    std::printf("flood %d: after trimming: working set %.1f MB, private %.1f MB, display %d lines\n", r,
                after.workingSetMb, after.privateMb, static_cast<int>(Ask(display, EM_GETLINECOUNT, 0, 0)));
    std::printf("RESULT rate=%.1f echo_max=%.1f echo_p95=%.1f lost=%d ws_before=%.2f ws_after=%.2f "
                "private_before=%.2f private_after=%.2f private_start=%.2f\n",
                count / round.absorbSeconds, Percentile(round.echoMs, 1.0), Percentile(round.echoMs, 0.95), round.lost,
                before.workingSetMb, after.workingSetMb, before.privateMb, after.privateMb, start.privateMb);
  }
  if (process) CloseHandle(process);
  WSACleanup();
  return ok ? 0 : 1;
}
