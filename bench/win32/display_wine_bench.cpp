// The chat display under a flood, measured under Wine with a visible window:
// 10 000 styled lines (two runs each, trimmed to 1 000 lines) into a bare rich
// edit control with painting off, the same control repainting after every
// line, and Corvelle's display fed by a worker thread while the window runs
// its message loop (styled and unstyled). It reports lines per second, the
// repaints per second, how long after the last line the display showed it,
// and, while a worker floods, how long a posted key waited for the window's
// thread and the longest single message that thread handled.
//   source scripts/wine-env; crv_wine_start xvfb
//   wine build/win/bench/display_wine_bench.exe [LINES [--quick|--bare|--memory|TAIL]]; crv_wine_stop
// "--bare" measures the bare control with painting off alone (bench/room-flood
// compares Corvelle with it); "--memory" floods the bare control and then
// Corvelle's display three times each, printing the program's private bytes
// after each flood (what stays once the display has trimmed); between the two
// the bare control takes the same lines as RTF streamed in, the way the
// display inserts them, which tells Wine's share of what stays from ours.
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "core/app_record.h"
#include "core/display.h"
#include "core/display_rtf.h"
#include "core/display_styles.h"
#include "core/heap.h"
#include "ui/win32/chat_display.h"

namespace {

int kLines = 10000;  // the first argument may ask for another number
constexpr int kRepaintedLines = 300;  // the repaint-per-line case is slow: fewer lines
const std::string E = "\x1B[";

double Now() {
  LARGE_INTEGER f, t;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

std::string Words(int i) { return "line " + std::to_string(i) + " " + std::string(10 + (i * 37) % 90, 'a' + i % 26); }

HWND g_host;
std::atomic<int> g_paints{0};
std::atomic<double> g_lastPaint{0};
double g_paintTime = 0;

LRESULT CALLBACK CountPaints(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_PAINT) {
    double start = Now();
    LRESULT r = DefSubclassProc(window, message, wParam, lParam);
    ++g_paints;
    g_lastPaint = Now();
    g_paintTime += g_lastPaint - start;
    return r;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

HWND BareControl() {
  HWND c = CreateWindowExA(WS_EX_CLIENTEDGE, "RichEdit20A", "",
                           WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 0, 0, 800,
                           600, g_host, nullptr, GetModuleHandleA(nullptr), nullptr);
  SendMessageA(c, EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
  return c;
}

void BareRun(HWND c, const char* text, COLORREF colour, bool bold) {
  LONG end = GetWindowTextLengthA(c);
  SendMessageA(c, EM_SETSEL, end, end);
  CHARFORMAT2A cf{};
  cf.cbSize = sizeof cf;
  cf.dwMask = CFM_COLOR | CFM_BOLD | CFM_FACE | CFM_SIZE;
  cf.dwEffects = bold ? CFE_BOLD : 0;
  cf.crTextColor = colour;
  cf.yHeight = 200;
  lstrcpynA(cf.szFaceName, "Arial", LF_FACESIZE);
  SendMessageA(c, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  SendMessageA(c, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
}

void BareLine(HWND c, int i) {
  BareRun(c, "sunny_dee : ", 0x2010C0, true);
  BareRun(c, (Words(i) + "\r\n").c_str(), 0xC00000, false);
  if (SendMessageA(c, EM_GETLINECOUNT, 0, 0) > 1001) {
    LRESULT cut = SendMessageA(c, EM_LINEINDEX, 101, 0);
    SendMessageA(c, EM_SETSEL, 0, cut);
    SendMessageA(c, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(""));
  }
}

// Lines per second of the bare control with painting off for the whole flood.
double BarePaintingOff() {
  HWND c = BareControl();
  double start = Now();
  SendMessageA(c, WM_SETREDRAW, FALSE, 0);
  for (int i = 0; i < kLines; ++i) BareLine(c, i);
  SendMessageA(c, WM_SETREDRAW, TRUE, 0);
  SendMessageA(c, WM_VSCROLL, SB_BOTTOM, 0);
  RedrawWindow(c, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  double rate = kLines / (Now() - start);
  DestroyWindow(c);
  return rate;
}

// Lines per second of the bare control repainting after every line.
double BareRepaintEveryLine() {
  HWND c = BareControl();
  double start = Now();
  for (int i = 0; i < kRepaintedLines; ++i) {
    BareLine(c, i);
    SendMessageA(c, EM_SCROLLCARET, 0, 0);
    UpdateWindow(c);
    Pump();
  }
  double rate = kRepaintedLines / (Now() - start);
  DestroyWindow(c);
  return rate;
}

// The bare control taking the lines the way the display does: forty styled
// lines at a time as one piece of RTF streamed in at the end, trimmed as above.
DWORD CALLBACK StreamFromString(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
  auto* rest = reinterpret_cast<std::string*>(cookie);
  size_t n = std::min(static_cast<size_t>(count), rest->size());
  std::copy_n(rest->data(), n, buffer);
  rest->erase(0, n);
  *done = static_cast<LONG>(n);
  return 0;
}

void BareStreamedRtf() {
  HWND c = BareControl();
  SendMessageA(c, EM_SETUNDOLIMIT, 1, 0);
  SendMessageA(c, WM_SETREDRAW, FALSE, 0);
  std::vector<DisplayRun> runs;
  for (int i = 0; i < kLines; ++i) {
    DisplayRun name, words;
    name.format.bold = true;
    name.format.colour = 0x2010C0;
    name.text = "sunny_dee : ";
    words.format.colour = 0xC00000;
    words.text = Words(i) + "\r\n";
    runs.push_back(name);
    runs.push_back(words);
    if (runs.size() < 80 && i + 1 < kLines) continue;
    std::string rtf = RunsToRtf(runs, GetACP());
    runs.clear();
    LONG end = GetWindowTextLengthA(c);
    SendMessageA(c, EM_SETSEL, end, end);
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&rtf), 0, StreamFromString};
    SendMessageA(c, EM_STREAMIN, SF_RTF | SFF_SELECTION, reinterpret_cast<LPARAM>(&stream));
    if (SendMessageA(c, EM_GETLINECOUNT, 0, 0) > 1001) {
      LRESULT cut = SendMessageA(c, EM_LINEINDEX, SendMessageA(c, EM_GETLINECOUNT, 0, 0) - 901, 0);
      SendMessageA(c, EM_SETSEL, 0, cut);
      SendMessageA(c, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(""));
    }
    SendMessageA(c, EM_EMPTYUNDOBUFFER, 0, 0);
  }
  SendMessageA(c, WM_SETREDRAW, TRUE, 0);
  DestroyWindow(c);
}

struct DisplayResult {
  double rate = 0, paintsPerSecond = 0, latencyMs = 0, paintShare = 0;
  // While a worker floods: how long a key posted every 50 ms waited for the
  // window's thread (median, 95th percentile, longest), and the longest single
  // message the thread dispatched. A message sent from another thread runs
  // inside GetMessage and shows only in the key's wait.
  double keyMedianMs = 0, keyP95Ms = 0, keyMaxMs = 0, busyMaxMs = 0;
};

constexpr UINT kWorkerDone = WM_APP + 1, kKey = WM_APP + 2;
constexpr DWORD kKeyIntervalMs = 50;

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())))];
}
std::string g_tail = " colour www.example.org :)";

void WriteLine(int i, bool styled) {
  if (styled)
    ChatPrintLine(g_host, ChatLine()
                              .Name("sunny_dee", " : ")
                              .Add(LineStyle::Chat, E + "1m" + Words(i) + E + "x1m " + E + "3" + std::to_string(i % 10) +
                                                        "mcolour www.example.org :)")
                              .End());
  else
    ChatPrintLine(g_host, LineStyle::Chat, "sunny_dee : " + Words(i) + g_tail, true);
}

// Corvelle's display fed by a worker (or by the window's own thread) while the
// window runs an ordinary message loop.
DisplayResult CorvelleDisplay(bool styled, bool worker) {
  HWND c = CreateDisplayOfKind(g_host, kMainDisplayId, WS_EX_CLIENTEDGE, static_cast<COLORREF>(-1),
                               DisplayKind::RichEdit3);
  MoveWindow(c, 0, 0, 800, 600, TRUE);
  SetWindowSubclass(c, CountPaints, 1, 0);
  UpdateWindow(c);
  Pump();
  g_paints = 0;
  g_paintTime = 0;
  std::atomic<double> lastWrite{0};
  double start = Now();
  std::thread writer;
  DisplayResult result;
  if (worker) {
    std::atomic<bool> flooding{true};
    std::atomic<double> keyPosted{0};  // 0 once the window's thread took the key
    writer = std::thread([styled, &lastWrite, &flooding] {
      for (int i = 0; i < kLines; ++i) WriteLine(i, styled);
      lastWrite = Now();
      flooding = false;
      PostMessageA(g_host, kWorkerDone, 0, 0);
    });
    std::thread typist([&flooding, &keyPosted] {
      while (flooding) {
        if (keyPosted == 0) {
          keyPosted = Now();
          PostMessageA(g_host, kKey, 0, 0);
        }
        Sleep(kKeyIntervalMs);
      }
    });
    std::vector<double> keyMs;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0 && msg.message != kWorkerDone) {
      double begin = Now();
      if (msg.message == kKey) {
        keyMs.push_back((begin - keyPosted) * 1000);
        keyPosted = 0;
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
      result.busyMaxMs = std::max(result.busyMaxMs, (Now() - begin) * 1000);
    }
    writer.join();
    typist.join();
    result.keyMedianMs = Percentile(keyMs, 0.5);
    result.keyP95Ms = Percentile(keyMs, 0.95);
    result.keyMaxMs = Percentile(keyMs, 1.0);
  } else {
    for (int i = 0; i < kLines; ++i) {
      WriteLine(i, styled);
      Pump();
    }
    lastWrite = Now();
  }
  double finished = lastWrite;
  // The newest line is on screen once the display has painted after it.
  while (g_lastPaint < finished && Now() - finished < 2.0) {
    Pump();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
  }
  // Lines are absorbed once they are on screen: the rate counts up to the
  // repaint that showed the newest line, not to the writer's last call.
  double shown = std::max<double>(g_lastPaint, finished);
  result.rate = kLines / (shown - start);
  result.paintsPerSecond = g_paints / (shown - start);
  result.latencyMs = (g_lastPaint - finished) * 1000;
  result.paintShare = 100 * g_paintTime / (shown - start);
  if (FindDisplay(g_host)->LineCount() > 1000) std::printf("the display was not trimmed!\n");
  DestroyWindow(c);
  return result;
}

double PrivateMb() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return static_cast<double>(counters.PagefileUsage) / (1024.0 * 1024.0);
}

void MemoryAfterFloods() {
  std::printf("private bytes at the start: %.2f MB\n", PrivateMb());
  for (int round = 1; round <= 3; ++round) {
    BarePaintingOff();
    std::printf("bare rich edit, flood %d: %.2f MB\n", round, PrivateMb());
  }
  for (int round = 1; round <= 3; ++round) {
    BareStreamedRtf();
    std::printf("bare rich edit, RTF streamed in 40 lines at a time, flood %d: %.2f MB\n", round, PrivateMb());
  }
  for (int round = 1; round <= 3; ++round) {
    CorvelleDisplay(true, true);
    std::printf("Corvelle display (styled, worker), flood %d: %.2f MB\n", round, PrivateMb());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) kLines = std::max(100, std::atoi(argv[1]));
  setvbuf(stdout, nullptr, _IONBF, 0);
  const std::string mode = argc > 2 ? argv[2] : "";
  if (!mode.empty() && mode != "--quick" && mode != "--bare" && mode != "--memory") g_tail = mode;
  HeapStartup();
  CreateAppRecord();
  App().options.MaxLines = 1000;
  if (!LoadLibraryA("RICHED20.DLL")) return 1;
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "DisplayBenchHost";
  RegisterClassA(&wc);
  g_host = CreateWindowExA(0, "DisplayBenchHost", "display bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 820, 640,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  Pump();
  if (mode == "--memory") {
    MemoryAfterFloods();
    DestroyWindow(g_host);
    return 0;
  }
  double off = BarePaintingOff();
  std::fprintf(stderr, "bare, painting off: %.0f lines/s\n", off);
  if (mode == "--bare") {
    std::printf("bare rich edit, painting off: %.0f lines/s\n", off);
    DestroyWindow(g_host);
    return 0;
  }
  // The repaint-per-line case only shows why the display must not paint per
  // line; "--quick" leaves it out.
  double every = mode == "--quick" ? 0 : BareRepaintEveryLine();
  std::fprintf(stderr, "bare, repainted: %.0f lines/s\n", every);
  DisplayResult plain = CorvelleDisplay(false, true);
  std::fprintf(stderr, "display, unstyled: %.0f lines/s\n", plain.rate);
  DisplayResult styled = CorvelleDisplay(true, true);
  DisplayResult own = CorvelleDisplay(true, false);
  auto perLine = [](double rate) { return rate > 0 ? 1e6 / rate : 0.0; };
  std::printf("%-44s %10s %10s %12s %12s %10s\n", (std::to_string(kLines) + " lines, trimmed to 1 000").c_str(),
              "lines/s", "us/line", "repaints/s", "shown after", "painting");
  std::printf("%-44s %10.0f %10.0f\n", "bare rich edit, painting off", off, perLine(off));
  std::printf("%-44s %10.0f %10.0f\n", "bare rich edit, repainted after each line", every, perLine(every));
  const struct {
    const char* name;
    const DisplayResult& r;
  } rows[] = {{"Corvelle display, unstyled lines (worker)", plain},
              {"Corvelle display, styled lines (worker)", styled},
              {"Corvelle display, styled lines (own thread)", own}};
  for (const auto& row : rows)
    std::printf("%-44s %10.0f %10.0f %12.1f %9.0f ms %9.0f%%\n", row.name, row.r.rate, perLine(row.r.rate),
                row.r.paintsPerSecond, row.r.latencyMs, row.r.paintShare);
  for (const auto& row : rows)
    if (row.r.keyMaxMs > 0)
      std::printf("%-44s key waited median %.1f ms, 95th %.1f ms, max %.1f ms; longest message %.1f ms\n", row.name,
                  row.r.keyMedianMs, row.r.keyP95Ms, row.r.keyMaxMs, row.r.busyMaxMs);
  std::printf("styled line costs %.2fx an unstyled one; %.0f%% of the bare control's rate with painting off\n",
              plain.rate / styled.rate, 100.0 * styled.rate / off);
  bool met = styled.rate >= off / 2 && styled.latencyMs <= 100;
  std::printf("goal (at least half the bare rate, shown within 100 ms): %s\n", met ? "met" : "MISSED");
  DestroyWindow(g_host);
  return 0;
}
